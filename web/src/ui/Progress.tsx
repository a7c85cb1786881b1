import { LoaderCircle } from "lucide-react";
import { clamp } from "@/domain/numbers";
import { cx } from "./cx";
import styles from "./Progress.module.css";

export function Spinner({ size = 18 }: { size?: number }) {
  return <LoaderCircle size={size} className={styles.spinner} />;
}

/** Fills the place of something that is on its way. */
export function Loading({ label = "Chargement…" }: { label?: string }) {
  return (
    <div className={styles.loading} aria-busy>
      <Spinner />
      {label}
    </div>
  );
}

/** Painted in the current text colour when `className` sets one. */
export function ProgressBar({
  percent,
  label,
  className,
}: {
  /** Null when nobody knows how far the work is. */
  percent: number | null;
  label: string;
  className?: string;
}) {
  const value = percent === null ? undefined : clamp(percent, 0, 100);
  return (
    <div
      className={cx(styles.track, className)}
      role="progressbar"
      aria-label={label}
      aria-valuenow={value && Math.round(value)}
    >
      <div
        className={cx(styles.fill, value === undefined && styles.sweeping)}
        style={{ width: `${value ?? 25}%` }}
      />
    </div>
  );
}
