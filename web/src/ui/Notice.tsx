import { CircleAlert, CircleCheck, Info, type LucideIcon, TriangleAlert } from "lucide-react";
import type { ReactNode } from "react";
import type { Tone } from "./Badge";
import { cx } from "./cx";
import styles from "./Notice.module.css";

const ICONS: Record<Tone, LucideIcon> = {
  neutral: Info,
  info: Info,
  success: CircleCheck,
  warning: TriangleAlert,
  error: CircleAlert,
};

interface NoticeProps {
  tone?: Tone;
  /** Null for a text that brings its own sign. */
  icon?: LucideIcon | null;
  action?: ReactNode;
  className?: string;
  children: ReactNode;
}

/** A message that stays in the page. */
export function Notice({
  tone = "info",
  icon: Icon = ICONS[tone],
  action,
  className,
  children,
}: NoticeProps) {
  return (
    <div
      className={cx(styles.notice, className)}
      data-tone={tone}
      role={tone === "error" ? "alert" : undefined}
    >
      {Icon && <Icon size={16} />}
      <div className={styles.text}>
        {/* What the toasts keep off: the words, not the band they stand on. */}
        <span className={styles.words} data-notice>
          {children}
        </span>
      </div>
      {action}
    </div>
  );
}
