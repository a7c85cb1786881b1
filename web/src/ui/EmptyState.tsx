import type { ComponentType, ReactNode } from "react";
import { cx } from "./cx";
import styles from "./EmptyState.module.css";

const RINGS = Array.from({ length: 7 }, (_, index) => ({
  r: 100 * (0.18 + 0.12 * index),
  opacity: 1 - 0.11 * index,
  strokeDasharray: index % 2 === 1 ? "3 5" : undefined,
}));

interface EmptyStateProps {
  icon?: ComponentType<{ size?: number }>;
  title: ReactNode;
  hint?: ReactNode;
  action?: ReactNode;
  compact?: boolean;
}

/** Says why there is nothing to show, over the rings of a topographer. */
export function EmptyState({ icon: Icon, title, hint, action, compact }: EmptyStateProps) {
  const size = compact ? 120 : 176;
  return (
    <div className={cx(styles.empty, compact && styles.compact)}>
      <div className={styles.picture}>
        <svg width={size} height={size} viewBox="-100 -100 200 200" aria-hidden="true">
          {RINGS.map((ring) => (
            <circle key={ring.r} {...ring} />
          ))}
        </svg>
        {Icon && (
          <span className={styles.icon}>
            <Icon size={compact ? 18 : 24} />
          </span>
        )}
      </div>
      <p className={styles.title}>{title}</p>
      {hint && <p className={styles.hint}>{hint}</p>}
      {action && <div className={styles.action}>{action}</div>}
    </div>
  );
}
