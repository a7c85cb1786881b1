import type { LucideIcon } from "lucide-react";
import { ContextMenu, DropdownMenu } from "radix-ui";
import type { ReactElement, ReactNode } from "react";
import { cx } from "./cx";
import styles from "./Menu.module.css";

export interface MenuItem {
  label: string;
  hint?: ReactNode;
  title?: string;
  icon?: LucideIcon;
  danger?: boolean;
  disabled?: boolean;
  onSelect: () => void;
}

/** False entries are left out, so that an item can be written `condition && {...}`. */
export type MenuEntry = MenuItem | { heading: string } | "separator" | false | null | undefined;

interface MenuProps {
  items: readonly MenuEntry[];
  /** The button that opens the menu, or the element that is right-clicked. */
  children: ReactElement;
}

function entries(Parts: typeof DropdownMenu | typeof ContextMenu, items: readonly MenuEntry[]) {
  return [...items.entries()].map(([place, entry]) => {
    if (!entry) return null;
    if (entry === "separator") return <Parts.Separator key={place} className={styles.separator} />;
    if ("heading" in entry)
      return (
        <Parts.Label key={place} className={styles.heading}>
          {entry.heading}
        </Parts.Label>
      );
    const { label, hint, icon: Icon, danger, onSelect, ...item } = entry;
    return (
      <Parts.Item
        key={place}
        className={cx(styles.item, danger && styles.danger)}
        onSelect={() => onSelect()}
        {...item}
      >
        {Icon && <Icon size={16} />}
        <span>
          {label}
          {hint && <small>{hint}</small>}
        </span>
      </Parts.Item>
    );
  });
}

/** The one menu. It takes Escape before any dialog does. */
export function Menu({ items, align = "end", children }: MenuProps & { align?: "start" | "end" }) {
  return (
    <DropdownMenu.Root modal={false}>
      <DropdownMenu.Trigger asChild>{children}</DropdownMenu.Trigger>
      <DropdownMenu.Portal>
        <DropdownMenu.Content className={styles.surface} align={align} sideOffset={6} collisionPadding={8}>
          {entries(DropdownMenu, items)}
        </DropdownMenu.Content>
      </DropdownMenu.Portal>
    </DropdownMenu.Root>
  );
}

export function RightClickMenu({ items, children }: MenuProps) {
  return (
    <ContextMenu.Root modal={false}>
      <ContextMenu.Trigger asChild>{children}</ContextMenu.Trigger>
      <ContextMenu.Portal>
        <ContextMenu.Content className={styles.surface} collisionPadding={8}>
          {entries(ContextMenu, items)}
        </ContextMenu.Content>
      </ContextMenu.Portal>
    </ContextMenu.Root>
  );
}
