import { runWhenIdle, type Step } from "@/core/idle";

export type { Step };

/**
 * Runs `steps` while the page is idle, until the first touch or key, or until the returned function is called:
 * whatever they did not reach, the screen that the touch opens makes itself.
 */
export const prepareWhileIdle = (steps: readonly Step[]): (() => void) =>
  runWhenIdle(steps, { untilInput: true });

/**
 * Steps that each call of the returned function goes on with, while the page is idle, from where the last run
 * stopped: each step runs once. The call returns what stops its run.
 */
export function resumable(steps: () => readonly Step[]): () => () => void {
  let left: Step[] | null = null;
  return () => {
    left ??= [...steps()];
    const queue = left;
    return prepareWhileIdle(queue.map(() => () => queue.shift()?.()));
  };
}
