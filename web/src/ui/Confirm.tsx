import { CircleAlert, Trash2 } from "lucide-react";
import { createContext, type ReactNode, use, useCallback, useEffect, useId, useRef, useState } from "react";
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

export type Ask = (request: ConfirmRequest) => Promise<boolean>;

const AskContext = createContext<Ask>(async () => false);

/** Gives `ask`, which resolves to true when the fitter confirms. A request that is replaced answers false. */
export const useAsk = (): Ask => use(AskContext);

export function ConfirmProvider({ children }: { children: ReactNode }) {
  const [request, setRequest] = useState<ConfirmRequest | null>(null);
  const resolveShown = useRef<(confirmed: boolean) => void>(undefined);

  const ask = useCallback<Ask>((next) => {
    resolveShown.current?.(false);
    setRequest(next);
    return new Promise((resolve) => {
      resolveShown.current = resolve;
    });
  }, []);

  const answer = useCallback((confirmed: boolean) => {
    resolveShown.current?.(confirmed);
    setRequest(null);
  }, []);

  return (
    <AskContext value={ask}>
      {children}
      {request && <ConfirmDialog request={request} onAnswer={answer} />}
    </AskContext>
  );
}

function ConfirmDialog({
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
