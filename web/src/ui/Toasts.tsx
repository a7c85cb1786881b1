import { Check, CircleAlert, Info, X } from "lucide-react";
import {
  type CSSProperties,
  createContext,
  type ReactNode,
  type RefObject,
  use,
  useCallback,
  useEffect,
  useLayoutEffect,
  useRef,
  useState,
} from "react";
import { sameAsBefore } from "@/domain/json";
import { IconButton } from "./Button";
import styles from "./Toasts.module.css";
import { type Box, placeToasts, type Surroundings } from "./toast-place";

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
  const stack = useRef<HTMLDivElement>(null);
  const place = useToastPlace(stack, toasts);

  return (
    <NotifyContext value={notify}>
      {children}
      <div ref={stack} className={styles.stack} style={place} role="status" aria-live="polite" data-toasts>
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

// What the fitter may press or must read, in a dialog or on the page: its controls, titles, alerts and
// notices, the values of its lists of measures and the captions that name its pictures.
const PARTS = [
  'button, a[href], input, select, textarea, canvas, [role="tab"], [role="slider"], [role="region"]',
  '[data-keep-clear], h1, h2, h3, h4, [role="heading"], label, legend, [role="alert"], [data-notice], dd',
  "figcaption",
].join(", ");

const NARROW = "(max-width: 600px)";

const boxOf = (element: Element): Box => {
  const { left, top, right, bottom } = element.getBoundingClientRect();
  return { left, top, right, bottom };
};

function surroundings(): Surroundings {
  const dialogs = document.querySelectorAll('[role="dialog"], [role="alertdialog"]');
  const dialog = dialogs.length > 0 ? dialogs[dialogs.length - 1] : null;
  const viewport = { width: window.innerWidth, height: window.innerHeight };
  // A dialog hides the page from the fitter; without one, the page's parts in view count.
  const scope = dialog ?? document.querySelector("main");
  const inView = ({ left, top, right, bottom }: Box) =>
    right > left && bottom > top && right > 0 && bottom > 0 && left < viewport.width && top < viewport.height;
  return {
    viewport,
    keepClear: [...document.querySelectorAll("[data-keep-clear]")].map(boxOf),
    dialog: dialog && boxOf(dialog),
    parts: scope ? [...scope.querySelectorAll(PARTS)].map(boxOf).filter(inView) : [],
  };
}

/**
 * Keeps the stack off the sidebar and off what the fitter may press or must read, in the open dialog or on the
 * page, while toasts are shown, following dialogs as they open and close. A phone's narrow screen keeps the stack along its top, as styled.
 */
function useToastPlace(stack: RefObject<HTMLDivElement | null>, toasts: readonly Toast[]) {
  const [place, setPlace] = useState<CSSProperties | undefined>(undefined);
  const shown = toasts.length > 0;
  useLayoutEffect(() => {
    const element = stack.current;
    if (!shown || !element || window.matchMedia?.(NARROW).matches) return;
    // Most changes of the page, such as an edited value, move none of its parts: the place found for the same
    // boxes is kept, and the search, which weighs every place against every part, is not made again.
    let asked: { size: { width: number; height: number }; around: Surroundings } | null = null;
    let found = { left: 0, top: 0 };
    const measure = () => {
      const before = asked;
      asked = sameAsBefore(before, {
        size: { width: element.offsetWidth, height: element.offsetHeight },
        around: surroundings(),
      });
      if (asked !== before) found = placeToasts(asked.size, asked.around);
      const { left, top } = found;
      setPlace((former) =>
        former?.left === left && former.top === top ? former : { left, top, bottom: "auto" },
      );
    };
    let frame = 0;
    const later = () => {
      cancelAnimationFrame(frame);
      frame = requestAnimationFrame(measure);
    };
    measure();
    const observer = new MutationObserver(later);
    observer.observe(document.body, { childList: true, subtree: true });
    window.addEventListener("resize", later);
    return () => {
      cancelAnimationFrame(frame);
      observer.disconnect();
      window.removeEventListener("resize", later);
    };
  }, [stack, shown, toasts]);
  return shown ? place : undefined;
}
