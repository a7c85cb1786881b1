import type { LucideIcon } from "lucide-react";
import type { ComponentProps } from "react";
import styles from "./Sidebar.module.css";

interface SidebarButtonProps extends ComponentProps<"button"> {
  icon: LucideIcon;
  label: string;
  count?: number;
  countTitle?: string;
}

export function SidebarButton({ icon: Icon, label, count = 0, countTitle, ...button }: SidebarButtonProps) {
  return (
    <button type="button" className={styles.entry} {...button}>
      <Icon size={19} />
      <span className={styles.label}>{label}</span>
      {count > 0 && (
        <span className={styles.count} title={countTitle}>
          {count}
        </span>
      )}
    </button>
  );
}
