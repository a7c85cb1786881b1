import { type ReactNode, useLayoutEffect } from "react";
import { createPortal } from "react-dom";
import { listen } from "@/core/events";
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

let stopListening: (() => void) | null = null;

/**
 * Prints what `PrintOnly` holds. The shell writes the PDF, or prints, once this has returned, by when the screen
 * that asked may have closed: `failed` is told why it could not all the same, until the next print.
 */
export function printPage(failed: (reason: string) => void): void {
  stopListening?.();
  stopListening = listen("print-failed", ({ reason }) => failed(reason));
  window.print();
}
