import { X } from "lucide-react";
import { type ReactNode, useId } from "react";
import { IconButton } from "./Button";
import { cx } from "./cx";
import styles from "./Dialog.module.css";
import { Modal, type ModalProps } from "./Modal";

interface DialogProps extends ModalProps {
  title: ReactNode;
  subtitle?: ReactNode;
  /** 440, 620, 860 or 1120 pixels wide; the whole window; or a drawer along its right edge. */
  size?: "sm" | "md" | "lg" | "xl" | "full" | "drawer";
  /** In the header, before the close button. */
  actions?: ReactNode;
  /** Stays in view under the scrolling body. Buttons gather on the right, the main one last. */
  footer?: ReactNode;
  /** During work that must not be left by accident: Escape, the backdrop and the close button do nothing. */
  locked?: boolean;
  bodyClassName?: string;
}

/** The one dialog. It is open for as long as it is rendered, from wherever that is. */
export function Dialog({
  title,
  subtitle,
  size = "md",
  actions,
  footer,
  locked,
  className,
  bodyClassName,
  children,
  ...modal
}: DialogProps) {
  const titleId = useId();
  return (
    <Modal
      aria-labelledby={titleId}
      className={cx(styles[size], className)}
      backdropClassName={cx(size === "drawer" && styles.drawerBackdrop)}
      {...modal}
      onClose={() => !locked && modal.onClose()}
    >
      <div className={styles.header}>
        <div className={styles.titles}>
          <h2 id={titleId}>{title}</h2>
          {subtitle && <p>{subtitle}</p>}
        </div>
        {actions}
        <IconButton icon={X} label="Fermer" disabled={locked} onClick={modal.onClose} />
      </div>
      <div className={cx(styles.body, bodyClassName)}>{children}</div>
      {footer && (
        <div className={styles.footer} data-keep-clear>
          {footer}
        </div>
      )}
    </Modal>
  );
}
