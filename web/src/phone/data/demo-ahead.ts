import type { Points } from "@/domain/topography";
import { type DemoJob, demoTopography, type MadeTopography, rememberDemoGrid } from "./demo-topography";

/** The demonstration's topographies, made ahead. */
export interface TopographiesAhead {
  /** The points of this job: made ahead, else now. */
  get(job: DemoJob): Promise<Points>;
  /** Makes nothing more ahead; those made stay, and those asked for are made now. */
  stop(): void;
}

const startWorker = (): Worker | null => {
  if (typeof Worker !== "function") return null;
  try {
    return new Worker(new URL("./demo-topography.worker.ts", import.meta.url), { type: "module" });
  } catch {
    return null;
  }
};

/**
 * Has a worker make these topographies in their order, so that the page's thread stays free for the screens
 * meanwhile: making one takes longer than drawing a whole screen on a slow phone. One asked for before the
 * worker has made it comes when it has. Where no worker can start or it fails, each is made when asked for.
 */
export function makeTopographiesAhead(jobs: readonly DemoJob[]): TopographiesAhead {
  const made = new Map<string, Promise<Points>>();
  const coming = new Map<string, (points: Points) => void>();
  const makeNow = ({ seed, cornea, effect }: DemoJob) => demoTopography(seed, cornea, effect);
  const jobOf = new Map(jobs.map((job) => [job.seed, job]));

  const asked = new Set<string>();
  let worker = startWorker();
  /** Made now those still coming that were asked for, and forgets the others. */
  const stop = () => {
    worker?.terminate();
    worker = null;
    for (const [seed, resolve] of coming) {
      if (asked.has(seed)) resolve(makeNow(jobOf.get(seed) as DemoJob));
      else made.delete(seed);
    }
    coming.clear();
  };
  if (worker) {
    for (const { seed } of jobs) made.set(seed, new Promise((resolve) => coming.set(seed, resolve)));
    worker.onmessage = ({ data: { seed, points } }: MessageEvent<MadeTopography>) => {
      rememberDemoGrid(points);
      coming.get(seed)?.(points);
      coming.delete(seed);
      if (coming.size === 0) stop();
    };
    worker.onerror = stop;
    worker.onmessageerror = stop;
    worker.postMessage(jobs);
  }

  return {
    get(job) {
      asked.add(job.seed);
      const known = made.get(job.seed) ?? Promise.resolve(makeNow(job));
      made.set(job.seed, known);
      return known;
    },
    stop,
  };
}
