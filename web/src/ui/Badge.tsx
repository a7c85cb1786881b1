import type { LucideIcon } from "lucide-react";
import type { ComponentProps } from "react";
import { SIDE_LABELS, type Side } from "@/domain/side";
import styles from "./Badge.module.css";
import { cx } from "./cx";

export type Tone = "neutral" | "info" | "success" | "warning" | "error";

interface BadgeProps extends ComponentProps<"span"> {
  tone?: Tone;
  icon?: LucideIcon;
}

/** A count or a short status. */
export function Badge({ tone = "neutral", icon: Icon, className, children, ...rest }: BadgeProps) {
  return (
    <span className={cx(styles.badge, className)} data-tone={tone} {...rest}>
      {Icon && <Icon size={12} strokeWidth={2.2} />}
      {children}
    </span>
  );
}

/** "OD" or "OG" in that eye's colour. */
export function SideTag({ side }: { side: Side }) {
  return (
    <span className={cx(styles.badge, styles.side)} data-side={side} title={SIDE_LABELS[side]}>
      {side}
    </span>
  );
}
