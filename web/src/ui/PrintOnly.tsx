import { type ReactNode, useLayoutEffect } from "react";
import { createPortal } from "react-dom";
import styles from "./PrintOnly.module.css";

/** What `window.print()` prints on A4, in place of the screen, for as long as this is rendered. */
export function PrintOnly({ children }: { children: ReactNode }) {
  useLayoutEffect(() => {
    document.documentElement.classList.add(styles.printing);
    return () => document.documentElement.classList.remove(styles.printing);
  }, []);
  return createPortal(<div className={styles.paper}>{children}</div>, document.body);
}
