import { Popover as Parts } from "radix-ui";
import type { ReactElement, ReactNode } from "react";
import { cx } from "./cx";
import styles from "./Menu.module.css";

export interface PopoverProps extends Pick<Parts.PopoverContentProps, "side" | "align" | "className"> {
  title: string;
  trigger: ReactElement;
  open: boolean;
  onOpenChange: (open: boolean) => void;
  children: ReactNode;
}

/** A small panel beside its button. Escape, or a press anywhere else, closes it and does nothing more. */
export function PopoverPanel({
  title,
  trigger,
  open,
  onOpenChange,
  className,
  children,
  ...place
}: PopoverProps) {
  return (
    <Parts.Root modal open={open} onOpenChange={onOpenChange}>
      <Parts.Trigger asChild>{trigger}</Parts.Trigger>
      <Parts.Portal>
        <Parts.Content
          aria-label={title}
          className={cx(styles.surface, className)}
          sideOffset={10}
          collisionPadding={8}
          {...place}
        >
          <h2 className={styles.heading}>{title}</h2>
          {children}
        </Parts.Content>
      </Parts.Portal>
    </Parts.Root>
  );
}
