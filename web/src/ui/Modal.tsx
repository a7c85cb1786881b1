import { FloatingFocusManager, FloatingPortal, useFloating } from "@floating-ui/react";
import type { ComponentProps, RefObject } from "react";
import { cx } from "./cx";
import { type LayerName, useEscapeLayer } from "./escape";
import styles from "./Modal.module.css";

export interface ModalProps extends Omit<ComponentProps<"div">, "ref" | "title"> {
  /** Called by Escape and by a press on the backdrop. */
  onClose: () => void;
  /** Its place in the Escape order. Without one, it closes before whatever was open when it appeared. */
  layer?: LayerName;
  /** False keeps it open when the backdrop is pressed, for a form that holds typing. */
  closeOnBackdrop?: boolean;
  /** By default a child with `autoFocus` keeps the focus, else the panel takes it. */
  initialFocus?: RefObject<HTMLElement | null>;
  backdropClassName?: string;
}

/** A bare panel over a backdrop, on the dialog stack, that holds the focus and gives it back. */
export function Modal({
  onClose,
  layer,
  closeOnBackdrop = true,
  initialFocus,
  backdropClassName,
  ...panel
}: ModalProps) {
  const { refs, context } = useFloating({ open: true });
  useEscapeLayer(layer, onClose);
  return (
    <FloatingPortal>
      {/* biome-ignore lint/a11y/noStaticElementInteractions: the keyboard has Escape */}
      <div
        className={cx(styles.backdrop, backdropClassName)}
        onMouseDown={(event) => closeOnBackdrop && event.target === event.currentTarget && onClose()}
      >
        <FloatingFocusManager
          context={context}
          initialFocus={initialFocus ?? refs.floating}
          closeOnFocusOut={false}
        >
          <div
            role="dialog"
            aria-modal
            tabIndex={-1}
            ref={refs.setFloating}
            {...panel}
            className={cx(styles.panel, panel.className)}
          />
        </FloatingFocusManager>
      </div>
    </FloatingPortal>
  );
}
