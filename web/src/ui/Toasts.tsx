import { Check, CircleAlert, Info, X } from "lucide-react";
import { createContext, type ReactNode, use, useCallback, useEffect, useRef, useState } from "react";
import { IconButton } from "./Button";
import styles from "./Toasts.module.css";

const KINDS = {
  success: { icon: Check, lifeMs: 4000 },
  info: { icon: Info, lifeMs: 5000 },
  error: { icon: CircleAlert, lifeMs: 9000 },
};
const MOST_SHOWN = 4;

type ToastKind = keyof typeof KINDS;

/** A later call with the same `key` replaces the toast in place. */
export type Notify = (kind: ToastKind, title: string, message?: string, options?: { key?: string }) => void;

interface Toast {
  id: number;
  kind: ToastKind;
  title: string;
  message?: string;
}

const NotifyContext = createContext<Notify>(() => {});

/** Gives `notify`, which never changes. */
export const useNotify = (): Notify => use(NotifyContext);

export function ToastCentre({ children }: { children: ReactNode }) {
  const [toasts, setToasts] = useState<Toast[]>([]);
  const lastId = useRef(0);
  const idsByKey = useRef(new Map<string | undefined, number>());

  const notify = useCallback<Notify>((kind, title, message, { key } = {}) => {
    const id = idsByKey.current.get(key) ?? ++lastId.current;
    if (key !== undefined) idsByKey.current.set(key, id);
    const toast = { id, kind, title, message };
    setToasts((shown) =>
      shown.some((other) => other.id === id)
        ? shown.map((other) => (other.id === id ? toast : other))
        : [...shown, toast].slice(-MOST_SHOWN),
    );
  }, []);

  const dismiss = useCallback(
    (id: number) => setToasts((shown) => shown.filter((toast) => toast.id !== id)),
    [],
  );

  return (
    <NotifyContext value={notify}>
      {children}
      <div className={styles.stack} role="status" aria-live="polite" data-toasts>
        {toasts.map((toast) => (
          <ToastCard key={toast.id} toast={toast} onDismiss={dismiss} />
        ))}
      </div>
    </NotifyContext>
  );
}

function ToastCard({ toast, onDismiss }: { toast: Toast; onDismiss: (id: number) => void }) {
  const Icon = KINDS[toast.kind].icon;
  useEffect(() => {
    const timer = setTimeout(() => onDismiss(toast.id), KINDS[toast.kind].lifeMs);
    return () => clearTimeout(timer);
  }, [toast, onDismiss]);

  return (
    <div className={styles.toast} data-tone={toast.kind}>
      <span className={styles.icon}>
        <Icon size={16} strokeWidth={2.2} />
      </span>
      <div className={styles.text}>
        <strong>{toast.title}</strong>
        {toast.message && <p>{toast.message}</p>}
      </div>
      <IconButton icon={X} size="sm" label="Fermer" onClick={() => onDismiss(toast.id)} />
    </div>
  );
}
