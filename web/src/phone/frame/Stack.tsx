import { useEffect, useRef, useState } from "react";
import { cx } from "@/ui/cx";
import { NavigationContext, OnScreen, type PhoneNavigation, type Route } from "../navigation";
import { RouteScreen } from "./RouteScreen";
import { SLIDE_MS, useSwipeBack } from "./useSwipeBack";

export interface StackEntry {
  key: number;
  route: Route;
}

interface StackProps {
  entries: StackEntry[];
  onChange: (entries: StackEntry[]) => void;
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

/** The screens of one tab. */
export function Stack({ entries, onChange, current, app }: StackProps) {
  const [leaving, setLeaving] = useState<StackEntry[]>([]);
  const lastKey = useRef(0);
  const top = entries.length - 1;
  const dropTop = () => onChange(entries.slice(0, Math.max(1, top)));
  const swipe = useSwipeBack(top, dropTop);

  useEffect(() => {
    if (leaving.length === 0) return;
    const timer = setTimeout(() => setLeaving([]), SLIDE_MS);
    return () => clearTimeout(timer);
  }, [leaving]);

  const navigation: PhoneNavigation = {
    ...app,
    push(route) {
      setLeaving([]);
      onChange([...entries, { key: ++lastKey.current, route }]);
    },
    pop() {
      if (top === 0) return;
      setLeaving([entries[top]]);
      dropTop();
    },
  };

  return (
    <NavigationContext value={navigation}>
      <div className={cx("m-stack", leaving.length > 0 && "is-popping", !current && "is-away")} {...swipe}>
        {[...entries, ...leaving].map(({ key, route }, index) => (
          <div
            key={key}
            className={cx(
              "m-screen",
              index > 0 && "m-screen--pushed",
              DEPTH_CLASSES[top - index] ?? "m-screen--hidden",
            )}
            inert={index !== top}
            aria-hidden={index !== top}
          >
            <OnScreen value={current && index === top}>
              <RouteScreen route={route} />
            </OnScreen>
          </div>
        ))}
      </div>
    </NavigationContext>
  );
}
