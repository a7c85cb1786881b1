import { useEffect } from "react";
import { invokeShell } from "./bridge";
import { listen } from "./events";
import { useLatest } from "./useLatest";

const lastSteps = new Set<() => unknown>();

/**
 * A field takes what was typed in it as the focus leaves it, and closing the window takes no focus away: it is
 * left here, and the page drawn again, so that the last steps find the value among those to save.
 */
async function leaveField(): Promise<void> {
  const focused = document.activeElement;
  if (!(focused instanceof HTMLElement) || focused === document.body) return;
  focused.blur();
  await new Promise((resolve) => setTimeout(resolve));
}

/** Lets the window close once every last step has ended. Called once by each page. */
export function answerWindowClosing(): void {
  listen("window-closing", async () => {
    await leaveField();
    await Promise.allSettled([...lastSteps].map(async (step) => step()));
    await invokeShell("ready_to_close");
  });
}

/** Runs `step`, and waits for it, when the window closes: the place to flush a delayed save. */
export function useBeforeClose(step: () => unknown): void {
  const latest = useLatest(step);
  useEffect(() => {
    const run = () => latest.current();
    lastSteps.add(run);
    return () => void lastSteps.delete(run);
  }, [latest]);
}
