import { CircleAlert, Trash2 } from "lucide-react";
import { useEffect, useId, useRef } from "react";
import { Button } from "./Button";
import styles from "./Confirm.module.css";
import { Modal } from "./Modal";

export interface ConfirmRequest {
  title: string;
  message?: string;
  confirmLabel?: string;
  cancelLabel?: string;
  danger?: boolean;
}

/** A request put to the fitter. Escape refuses it before any other layer sees that key. */
export function ConfirmDialog({
  request,
  onAnswer,
}: {
  request: ConfirmRequest;
  onAnswer: (confirmed: boolean) => void;
}) {
  const { title, message, confirmLabel = "Confirmer", cancelLabel = "Annuler", danger } = request;
  const confirmButton = useRef<HTMLButtonElement>(null);
  const id = useId();

  // Taken while capturing, so that no other listener sees this Escape.
  useEffect(() => {
    function refuseOnEscape(event: KeyboardEvent) {
      if (event.key !== "Escape") return;
      event.stopImmediatePropagation();
      onAnswer(false);
    }
    window.addEventListener("keydown", refuseOnEscape, true);
    return () => window.removeEventListener("keydown", refuseOnEscape, true);
  }, [onAnswer]);

  return (
    <Modal
      role="alertdialog"
      aria-labelledby={`${id}-title`}
      aria-describedby={message && `${id}-message`}
      className={styles.panel}
      initialFocus={confirmButton}
      onClose={() => onAnswer(false)}
    >
      <span className={styles.icon} data-tone={danger ? "error" : "info"}>
        {danger ? <Trash2 size={22} /> : <CircleAlert size={22} />}
      </span>
      <h2 id={`${id}-title`}>{title}</h2>
      {message && <p id={`${id}-message`}>{message}</p>}
      <div className={styles.buttons}>
        <Button onClick={() => onAnswer(false)}>{cancelLabel}</Button>
        <Button ref={confirmButton} variant={danger ? "danger" : "primary"} onClick={() => onAnswer(true)}>
          {confirmLabel}
        </Button>
      </div>
    </Modal>
  );
}
