import { Check, type LucideIcon } from "lucide-react";
import { DropdownMenu } from "radix-ui";
import {
  type FocusEvent,
  type MouseEvent,
  type ReactElement,
  type ReactNode,
  type Ref,
  useCallback,
  useEffect,
  useRef,
  useState,
} from "react";
import { cx } from "./cx";
import styles from "./Menu.module.css";

export interface MenuItem {
  label: ReactNode;
  hint?: ReactNode;
  title?: string;
  icon?: LucideIcon;
  danger?: boolean;
  disabled?: boolean;
  /** Makes it one of several choices. The chosen one is ticked, and in view when the menu opens. */
  checked?: boolean;
  onSelect: () => void;
  onContextMenu?: (event: MouseEvent) => void;
}

/** False entries are left out, so that an item can be written `condition && {...}`. */
export type MenuEntry = MenuItem | { heading: string } | "separator" | false | null | undefined;

const MOVES = ["wheel", "resize"];
/** The least room between a menu and the window's edges. */
const EDGE_MARGIN = 12;

// The menu has its height only once it is placed.
function bringIntoView(item: HTMLElement | null) {
  requestAnimationFrame(() => item?.scrollIntoView({ block: "nearest" }));
}

function entries(items: readonly MenuEntry[]) {
  return [...items.entries()].map(([place, entry]) => {
    if (!entry) return null;
    if (entry === "separator") return <DropdownMenu.Separator key={place} className={styles.separator} />;
    if ("heading" in entry)
      return (
        <DropdownMenu.Label key={place} className={styles.heading}>
          {entry.heading}
        </DropdownMenu.Label>
      );
    const { label, hint, icon: Icon, danger, checked, onSelect, ...item } = entry;
    return (
      <DropdownMenu.Item
        key={place}
        className={cx(styles.item, danger && styles.danger)}
        onSelect={() => onSelect()}
        {...(checked !== undefined && { role: "menuitemradio", "aria-checked": checked })}
        ref={checked ? bringIntoView : undefined}
        {...item}
      >
        {Icon && <Icon size={16} />}
        <span>
          {label}
          {hint && <small>{hint}</small>}
        </span>
        {checked && <Check size={16} className={styles.tick} />}
      </DropdownMenu.Item>
    );
  });
}

/** A menu does not outlive the layout it was placed in: the wheel, elsewhere, or a resize closes it. */
function Surface({ items, onClose, className, ...rest }: SurfaceProps) {
  useEffect(() => {
    const closeFromOutside = ({ target }: Event) => {
      if (!(target instanceof Element && target.closest("[role=menu]"))) onClose();
    };
    for (const type of MOVES) window.addEventListener(type, closeFromOutside, { passive: true });
    return () => {
      for (const type of MOVES) window.removeEventListener(type, closeFromOutside);
    };
  }, [onClose]);
  return (
    <DropdownMenu.Content
      className={cx(styles.surface, className)}
      collisionPadding={EDGE_MARGIN}
      loop
      onKeyDown={(event) => event.key === "Tab" && onClose()}
      onContextMenu={onClose}
      {...rest}
    >
      {entries(typeof items === "function" ? items() : items)}
    </DropdownMenu.Content>
  );
}

interface SurfaceProps extends DropdownMenu.DropdownMenuContentProps {
  /** A function is called only while the menu is open. */
  items: readonly MenuEntry[] | (() => readonly MenuEntry[]);
  onClose: () => void;
  ref?: Ref<HTMLDivElement>;
}

interface MenuProps extends Pick<SurfaceProps, "items" | "align" | "className"> {
  /** The button that opens the menu. */
  children: ReactElement;
}

/**
 * The one menu. It takes Escape before any dialog does. Without an `align`, it opens at its button's left
 * edge, or ends at the button's right edge when it would pass the window's, and its first enabled item
 * takes the focus.
 */
export function Menu({ children, align, ...surface }: MenuProps) {
  const [open, setOpen] = useState(false);
  const trigger = useRef<HTMLButtonElement>(null);
  const arriving = useRef(false);
  const [fitted, setFitted] = useState<"start" | "end">("start");

  // Measured as the menu arrives, before it is first painted, so that it never shows at the other edge. The
  // same function from one drawing to the next, so that it is called only as the menu comes and goes.
  const fit = useCallback(
    (element: HTMLDivElement | null) => {
      arriving.current = element !== null;
      const button = trigger.current?.getBoundingClientRect();
      if (!element || align || !button) return;
      setFitted(button.left + element.offsetWidth > window.innerWidth - EDGE_MARGIN ? "end" : "start");
    },
    [align],
  );

  // A press opens the menu with the focus on the menu itself: it goes on to the first item it can.
  function focusFirstItem({ target, currentTarget }: FocusEvent<HTMLDivElement>) {
    if (!arriving.current) return;
    arriving.current = false;
    if (align || target !== currentTarget) return;
    currentTarget.querySelector<HTMLElement>('[role^="menuitem"]:not([data-disabled])')?.focus();
  }

  // The item chosen may have scrolled the page, or given the focus to something else: neither is undone.
  function giveFocusBack(event: Event) {
    event.preventDefault();
    if (document.activeElement === document.body) trigger.current?.focus({ preventScroll: true });
  }

  return (
    <DropdownMenu.Root modal={false} open={open} onOpenChange={setOpen}>
      <DropdownMenu.Trigger asChild ref={trigger}>
        {children}
      </DropdownMenu.Trigger>
      <DropdownMenu.Portal>
        <Surface
          ref={fit}
          align={align ?? fitted}
          sideOffset={6}
          onFocus={focusFirstItem}
          onCloseAutoFocus={giveFocusBack}
          onClose={() => setOpen(false)}
          {...surface}
        />
      </DropdownMenu.Portal>
    </DropdownMenu.Root>
  );
}

/** A menu at a point of the window, open while it is rendered: one serves all the rows of a long list. */
export function MenuAt({
  x,
  y,
  ...surface
}: Pick<SurfaceProps, "items" | "onClose"> & { x: number; y: number }) {
  const leaveFocus = (event: Event) => event.preventDefault();
  return (
    <DropdownMenu.Root modal={false} open onOpenChange={surface.onClose}>
      <DropdownMenu.Trigger tabIndex={-1} aria-hidden style={{ position: "fixed", left: x, top: y }} />
      <DropdownMenu.Portal>
        <Surface align="start" onFocusOutside={leaveFocus} onCloseAutoFocus={leaveFocus} {...surface} />
      </DropdownMenu.Portal>
    </DropdownMenu.Root>
  );
}
