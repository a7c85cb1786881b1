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
import { type Box, type Surroundings, toastsThatFit } from "./toast-place";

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
const WithdrawContext = createContext<(key: string) => void>(() => {});

/** Gives `notify`, which never changes. */
export const useNotify = (): Notify => use(NotifyContext);

/** Gives what removes the toast shown under a key, once what it speaks of is no longer on screen. */
export const useWithdrawToast = (): ((key: string) => void) => use(WithdrawContext);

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
  const withdraw = useCallback(
    (key: string) => {
      const id = idsByKey.current.get(key);
      if (id !== undefined) dismiss(id);
    },
    [dismiss],
  );
  const stack = useRef<HTMLDivElement>(null);
  const waitingRoom = useRef<HTMLDivElement>(null);
  const { place, count } = useToastPlace(stack, waitingRoom, toasts);
  const card = (toast: Toast, waiting: boolean) => (
    <ToastCard key={toast.id} toast={toast} waiting={waiting} onDismiss={dismiss} />
  );

  return (
    <NotifyContext value={notify}>
      <WithdrawContext value={withdraw}>
        {children}
        <div ref={stack} className={styles.stack} style={place} role="status" aria-live="polite" data-toasts>
          {toasts.slice(0, count).map((toast) => card(toast, false))}
        </div>
        <div ref={waitingRoom} className={styles.waitingRoom} aria-hidden="true">
          {toasts.slice(count).map((toast) => card(toast, true))}
        </div>
      </WithdrawContext>
    </NotifyContext>
  );
}

/** A waiting card is laid out unseen, for its height; its life time starts once it is shown. */
function ToastCard({
  toast,
  waiting,
  onDismiss,
}: {
  toast: Toast;
  waiting: boolean;
  onDismiss: (id: number) => void;
}) {
  const Icon = KINDS[toast.kind].icon;
  useEffect(() => {
    if (waiting) return;
    const timer = setTimeout(() => onDismiss(toast.id), KINDS[toast.kind].lifeMs);
    return () => clearTimeout(timer);
  }, [toast, waiting, onDismiss]);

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
// notices, the values of its lists of measures and the captions that name its pictures; then its lines of text.
const PARTS = [
  'button, a[href], input, select, textarea, canvas, [role="tab"], [role="slider"], [role="region"]',
  '[data-keep-clear], h1, h2, h3, h4, [role="heading"], label, legend, [role="alert"], [data-notice], dd',
  "figcaption",
].join(", ");
const LINES = "p, li, dt, th, td";

// What the fitter may point at or focus, under a toast.
const PRESSABLE = 'button, a[href], input, select, textarea, label, canvas, [role="tab"], [role="slider"]';

const NARROW = "(max-width: 600px)";

const pointBox = ({ x, y }: { x: number; y: number }): Box => ({
  left: x,
  top: y,
  right: x + 1,
  bottom: y + 1,
});
const meets = (a: Box, b: Box) =>
  Math.min(a.right, b.right) > Math.max(a.left, b.left) &&
  Math.min(a.bottom, b.bottom) > Math.max(a.top, b.top);

const boxOf = (element: Element): Box => {
  const { left, top, right, bottom } = element.getBoundingClientRect();
  return { left, top, right, bottom };
};

/** The controls that the stack gives way to, as the fitter points at them or moves the focus into them. */
function surroundings(givenWay: readonly Element[]): Surroundings {
  const dialogs = document.querySelectorAll('[role="dialog"], [role="alertdialog"]');
  const dialog = dialogs.length > 0 ? dialogs[dialogs.length - 1] : null;
  const viewport = { width: window.innerWidth, height: window.innerHeight };
  // A dialog hides the page from the fitter; without one, the page's parts in view count.
  const scope = dialog ?? document.querySelector("main");
  const inView = ({ left, top, right, bottom }: Box) =>
    right > left && bottom > top && right > 0 && bottom > 0 && left < viewport.width && top < viewport.height;
  return {
    viewport,
    keepClear: [...document.querySelectorAll("[data-keep-clear]"), ...givenWay].map(boxOf),
    dialog: dialog && boxOf(dialog),
    parts: scope ? [...scope.querySelectorAll(PARTS)].map(boxOf).filter(inView) : [],
    lines: scope ? [...scope.querySelectorAll(LINES)].map(boxOf).filter(inView) : [],
  };
}

/**
 * Keeps the stack off the sidebar and off what the fitter may press or must read, in the open dialog or on the
 * page, while toasts are shown, following dialogs as they open and close. A phone's narrow screen keeps the stack along its top, as styled.
 *
 * Where the stack of every toast finds no such place, the first ones that do are shown, and the others wait
 * their turn, unseen, until those are gone or room is made. Where not even the first finds one, it alone lies
 * over something: it moves off the control that has the focus, and off one under it that the pointer comes to
 * rest on, as long as the pointer stays there.
 */
function useToastPlace(
  stack: RefObject<HTMLDivElement | null>,
  waitingRoom: RefObject<HTMLDivElement | null>,
  toasts: readonly Toast[],
): { place: CSSProperties | undefined; count: number } {
  const [place, setPlace] = useState<(CSSProperties & { count: number }) | undefined>(undefined);
  const shown = toasts.length > 0;
  useLayoutEffect(() => {
    const element = stack.current;
    if (!shown || !element || window.matchMedia?.(NARROW).matches) return;
    // Most changes of the page, such as an edited value, move none of its parts: the place found for the same
    // boxes is kept, and the search, which weighs every place against every part, is not made again.
    let asked: { width: number; heights: number[]; gap: number; around: Surroundings } | null = null;
    let found = { count: 1, place: { left: 0, top: 0 } };
    let pointed: Element | null = null;
    const focused = () => {
      const active = document.activeElement;
      return active?.matches(PRESSABLE) && !element.contains(active) ? [active] : [];
    };
    const measure = () => {
      const before = asked;
      asked = sameAsBefore(before, {
        width: element.offsetWidth,
        heights: [...element.children, ...(waitingRoom.current?.children ?? [])].map(
          (card) => (card as HTMLElement).offsetHeight,
        ),
        gap: Number.parseFloat(getComputedStyle(element).rowGap) || 0,
        around: surroundings([...focused(), ...(pointed ? [pointed] : [])]),
      });
      if (asked !== before) found = toastsThatFit(asked.width, asked.heights, asked.gap, asked.around);
      const {
        count,
        place: { left, top },
      } = found;
      setPlace((former) =>
        former?.left === left && former.top === top && former.count === count
          ? former
          : { left, top, bottom: "auto", count },
      );
    };
    let frame = 0;
    const later = () => {
      cancelAnimationFrame(frame);
      frame = requestAnimationFrame(measure);
    };
    // The cards let the pointer through, to what lies under them.
    const onPointer = ({ clientX: x, clientY: y }: PointerEvent) => {
      const control = document.elementFromPoint?.(x, y)?.closest(PRESSABLE) ?? null;
      if (control === pointed) return;
      const under =
        control !== null &&
        !element.contains(control) &&
        [...element.children].some((card) => meets(boxOf(card), pointBox({ x, y })));
      if (!under && pointed === null) return;
      pointed = under ? control : null;
      later();
    };
    // Focus leaving a control lands on the next one only after the event.
    let focusMoved: ReturnType<typeof setTimeout> | undefined;
    const onFocus = () => {
      clearTimeout(focusMoved);
      focusMoved = setTimeout(later);
    };
    measure();
    const observer = new MutationObserver(later);
    observer.observe(document.body, { childList: true, subtree: true });
    window.addEventListener("resize", later);
    window.addEventListener("pointermove", onPointer, { passive: true });
    document.addEventListener("focusin", onFocus);
    document.addEventListener("focusout", onFocus);
    return () => {
      cancelAnimationFrame(frame);
      clearTimeout(focusMoved);
      observer.disconnect();
      window.removeEventListener("resize", later);
      window.removeEventListener("pointermove", onPointer);
      document.removeEventListener("focusin", onFocus);
      document.removeEventListener("focusout", onFocus);
    };
  }, [stack, waitingRoom, shown, toasts]);
  if (!shown || !place) return { place: undefined, count: toasts.length };
  const { count, ...style } = place;
  return { place: style, count };
}
