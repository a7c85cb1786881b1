import { type ReactNode, useLayoutEffect } from "react";
import { createPortal } from "react-dom";
import styles from "./PrintOnly.module.css";

/** What `window.print()` prints on A4, in place of the screen, for as long as this is rendered. */
export function PrintOnly({ children }: { children: ReactNode }) {
  useLayoutEffect(() => {
    document.documentElement.classList.add(styles.printing);
    return () => document.documentElement.classList.remove(styles.printing);
  }, []);
  // The shell prints without margins. A table's head and foot come back on every page, and make them.
  return createPortal(
    <table className={styles.paper}>
      <thead>
        <tr>
          <td />
        </tr>
      </thead>
      <tbody>
        <tr>
          <td>{children}</td>
        </tr>
      </tbody>
      <tfoot>
        <tr>
          <td />
        </tr>
      </tfoot>
    </table>,
    document.body,
  );
}
