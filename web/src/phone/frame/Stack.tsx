import { memo, useEffect, useLayoutEffect, useMemo, useRef, useState } from "react";
import { runWhenIdle } from "@/core/idle";
import { cx } from "@/ui/cx";
import { NavigationContext, OnScreen, type PhoneNavigation, type PhoneTab, type Route } from "../navigation";
import { RouteScreen } from "./RouteScreen";
import { SLIDE_MS, useSwipeBack } from "./useSwipeBack";

export interface StackEntry {
  key: number;
  route: Route;
}

interface StackProps {
  tab: PhoneTab;
  entries: StackEntry[];
  onChange: (tab: PhoneTab, entries: StackEntry[]) => void;
  /** Whether its tab is the one shown. */
  current: boolean;
  app: Omit<PhoneNavigation, "push" | "pop">;
}

/** What a screen is by its distance from the top; a popped one lies above the top while it slides out. */
const DEPTH_CLASSES: Partial<Record<number, string>> = {
  [-1]: "m-screen--leave",
  0: "",
  1: "m-screen--under",
};

/**
 * A screen, drawn again only when its route changes: pushing or leaving one screen leaves those under it, and
 * the other tabs' screens, as they are. When it goes under another or comes back on top, only the parts that
 * read whether it is shown are drawn again.
 */
const StackScreen = memo(function StackScreen({ route, shown }: { route: Route; shown: boolean }) {
  const screen = useMemo(() => <RouteScreen route={route} />, [route]);
  return <OnScreen value={shown}>{screen}</OnScreen>;
});

const topScreen = (stack: HTMLElement) =>
  stack.querySelector<HTMLElement>(":scope > .m-screen:not([aria-hidden])");

/**
 * Whether `element` lies in a screen of the stack other than the top one, which must not keep the keys. The
 * screens under the top one are not made inert, which would restyle every element of each as it goes under or
 * comes back, on every screen opened or left: the top screen covers them, a cover over the one just below, or
 * over one leaving, takes their presses, and assistive tools are told they are hidden.
 */
function isCovered(stack: HTMLElement, element: Element | null): element is HTMLElement {
  const screen = element && stack.contains(element) ? element.closest(".m-screen") : null;
  return !!screen && screen !== topScreen(stack);
}

/** The screens of one tab. */
export const Stack = memo(function Stack({ tab, entries, onChange, current, app }: StackProps) {
  const [leaving, setLeaving] = useState<StackEntry[]>([]);
  const lastKey = useRef(0);
  const top = entries.length - 1;
  const dropTop = () => onChange(tab, entries.slice(0, Math.max(1, top)));
  const swipe = useSwipeBack(top, dropTop);
  const stack = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const element = stack.current;
    if (!element) return;
    const keep = (event: FocusEvent) => {
      if (isCovered(element, event.target as Element)) topScreen(element)?.focus({ preventScroll: true });
    };
    element.addEventListener("focusin", keep);
    return () => element.removeEventListener("focusin", keep);
  }, []);
  // What had the keys, such as the row just pressed, lets them go once its screen has gone under, at an idle
  // moment: a change of focus works out the style of the page, which the new screen's frames do anyway.
  useEffect(
    () =>
      runWhenIdle([
        () => {
          const focused = document.activeElement;
          if (stack.current && isCovered(stack.current, focused)) focused.blur();
        },
      ]),
    [top],
  );

  useEffect(() => {
    if (leaving.length === 0) return;
    const timer = setTimeout(() => setLeaving([]), SLIDE_MS);
    return () => clearTimeout(timer);
  }, [leaving]);

  // The navigation stays one object, which the screens' context holds, and acts on the entries of the moment.
  const latest = useRef({ entries, dropTop });
  useLayoutEffect(() => {
    latest.current = { entries, dropTop };
  });
  const navigation = useMemo(
    (): PhoneNavigation => ({
      ...app,
      push(route) {
        setLeaving([]);
        onChange(tab, [...latest.current.entries, { key: ++lastKey.current, route }]);
      },
      pop() {
        const { entries, dropTop } = latest.current;
        if (entries.length === 1) return;
        setLeaving([entries[entries.length - 1]]);
        dropTop();
      },
    }),
    [app, tab, onChange],
  );

  return (
    <NavigationContext value={navigation}>
      <div
        ref={stack}
        className={cx("m-stack", leaving.length > 0 && "is-popping", !current && "is-away")}
        {...swipe}
      >
        {[...entries, ...leaving].map(({ key, route }, index) => (
          <div
            key={key}
            className={cx(
              "m-screen",
              index > 0 && "m-screen--pushed",
              DEPTH_CLASSES[top - index] ?? "m-screen--hidden",
            )}
            aria-hidden={index !== top || undefined}
            tabIndex={-1}
          >
            <StackScreen route={route} shown={current && index === top} />
          </div>
        ))}
      </div>
    </NavigationContext>
  );
});
