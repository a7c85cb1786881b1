import type { ReactNode } from "react";
import type { Side } from "@/domain/side";
import { SideTag } from "@/ui/Badge";
import { cx } from "@/ui/cx";
import styles from "./measures.module.css";

/** The titles over the eyes' rows. Each field carries its own accessible name. */
export function ColumnLabels({ labels }: { labels: readonly string[] }) {
  return (
    <div className={cx(styles.row, styles.labels)} aria-hidden>
      {labels.map((label) => (
        <span key={label}>{label}</span>
      ))}
    </div>
  );
}

export function EyeRow({ side, children }: { side: Side; children: ReactNode }) {
  return (
    <div className={styles.row} data-side={side}>
      <span className={styles.tag}>
        <SideTag side={side} />
      </span>
      {children}
    </div>
  );
}
