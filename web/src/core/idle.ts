/** A piece of work done while the page's thread has nothing else to do. It may return a promise. */
export type Step = () => unknown;

export interface IdleRun {
  /** Asked before each step: the run ends once it answers false. */
  while?: () => boolean;
  /** The run ends at the first touch or key: from then on, the screen it opens does what is left. */
  untilInput?: boolean;
  /** Beyond this, a step runs even though the page is busy. */
  timeoutMs?: number;
}

const INPUTS = ["pointerdown", "keydown"] as const;

/**
 * Calls `touched` once, at the first touch or key anywhere in the page from now on, before the page itself
 * answers it. The returned function stops listening.
 */
export function onFirstInput(touched: () => void): () => void {
  const stop = () => {
    for (const type of INPUTS) removeEventListener(type, first, true);
  };
  const first = () => {
    stop();
    touched();
  };
  for (const type of INPUTS) addEventListener(type, first, true);
  return stop;
}

/**
 * Whether the engine tells when the page is idle. The page tests' does not: work that only saves time later,
 * such as fetching code ahead, is left out there.
 */
export const idleMomentsTold = (): boolean => typeof requestIdleCallback === "function";

/** Where the engine tells no idle moment, as in the page tests, a timer stands for one. */
function whenIdle(work: () => void, timeout: number | undefined): () => void {
  if (!idleMomentsTold()) {
    const timer = setTimeout(work);
    return () => clearTimeout(timer);
  }
  const idle = requestIdleCallback(work, timeout === undefined ? undefined : { timeout });
  return () => cancelIdleCallback(idle);
}

const isPromise = (value: unknown): value is Promise<unknown> =>
  typeof (value as Promise<unknown> | null)?.then === "function";

/**
 * The one way the pages work ahead: runs `steps` in their order, each at an idle moment of its own, until they
 * are done, a step fails, `while` answers false, an input comes (with `untilInput`) or the returned function is
 * called. A step's promise is awaited before the next. Each step is short, so that no task lasts long enough
 * to be felt, and leaves at hand only what a screen would otherwise make itself.
 */
export function runWhenIdle(steps: readonly Step[], run: IdleRun = {}): () => void {
  let stopped = false;
  let cancel = () => {};
  const stop = () => {
    stopped = true;
    cancel();
    unlisten();
  };
  const unlisten = run.untilInput ? onFirstInput(stop) : () => {};

  const next = (at: number) => {
    cancel = whenIdle(() => take(at), run.timeoutMs);
  };
  const take = (at: number) => {
    cancel = () => {};
    if (stopped || at >= steps.length || run.while?.() === false) return stop();
    let answer: unknown;
    try {
      answer = steps[at]();
    } catch {
      return stop();
    }
    if (isPromise(answer)) answer.then(() => !stopped && next(at + 1), stop);
    else next(at + 1);
  };
  next(0);
  return stop;
}
