/** A piece of work that a screen will need, done before it is opened. */
export type Step = () => unknown;

/** The input that opens a screen: from then on, the screen does what is left. */
const INPUTS = ["pointerdown", "keydown"] as const;

const whenIdle = (run: () => void): void => {
  if (typeof requestIdleCallback === "function") requestIdleCallback(run);
  else setTimeout(run);
};

/**
 * Runs `steps` in their order, each when the page's thread has nothing else to do, until the first touch or
 * key, or until the returned function is called. Each step may return a promise, which is awaited before the
 * next; each is short, so that no task lasts long enough to be felt, and a step that fails ends the run.
 * Steps only leave at hand what a screen would make first: whatever they did not reach, it makes itself.
 */
export function prepareWhileIdle(steps: readonly Step[]): () => void {
  let stopped = false;
  const stop = () => {
    stopped = true;
    for (const type of INPUTS) removeEventListener(type, stop, true);
  };
  for (const type of INPUTS) addEventListener(type, stop, true);
  const run = async (at: number) => {
    if (stopped || at >= steps.length) return stop();
    try {
      await steps[at]();
    } catch {
      return stop();
    }
    whenIdle(() => void run(at + 1));
  };
  whenIdle(() => void run(0));
  return stop;
}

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
