import type { Points } from "@/domain/topography";
import { differenceFromColumns, rememberDifference } from "../topography/difference";
import { rememberOwnRange, rememberSharedRange, rememberThumbnail } from "../topography/thumbnail";
import {
  type DemoJob,
  demoTopography,
  fromColumns,
  type MadeTopography,
  rememberDemoGrid,
} from "./demo-topography";

/** The demonstration's topographies, made ahead. */
export interface TopographiesAhead {
  /** The points of this job: made ahead, else now. */
  get(job: DemoJob): Promise<Points>;
  /** Makes nothing more ahead and forgets those made; those still awaited are made now. */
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
 * meanwhile: making one takes longer than drawing a whole screen on a slow phone. Each is handed over as
 * columns of numbers, at a sixth of the cost of copying points from the worker, with the pixels of the
 * thumbnails and the change that its job asked for, and made points when it is first asked for: a screen
 * opened meanwhile does not wait for points that it does not show. One asked for before the worker has made
 * it comes when it has. Where no worker can start or it fails, each is made when asked for.
 */
export function makeTopographiesAhead(jobs: readonly DemoJob[]): TopographiesAhead {
  const made = new Map<string, Promise<Points>>();
  const awaited = new Map<string, (points: Points) => void>();
  const coming = new Set(jobs.map(({ seed }) => seed));
  const makeNow = ({ seed, cornea, effect }: DemoJob) => demoTopography(seed, cornea, effect);
  const jobOf = new Map(jobs.map((job) => [job.seed, job]));
  // What the worker has handed over, and the points of those made from it so far.
  const handed = new Map<string, MadeTopography>();
  const pointsMade = new Map<string, Points>();
  const pointsOf = (seed: string): Points => {
    const known = pointsMade.get(seed);
    if (known) return known;
    const { columns, thumbnails = [], change } = handed.get(seed) as MadeTopography;
    const points = fromColumns(columns);
    pointsMade.set(seed, points);
    rememberDemoGrid(points);
    for (const { at, range, shared, colours } of thumbnails) {
      rememberThumbnail(points, at, range, colours);
      if (shared && handed.has(shared.seed)) rememberSharedRange(points, pointsOf(shared.seed), shared.range);
      if (!shared?.range) rememberOwnRange(points, range);
    }
    if (change && handed.has(change.to)) {
      const { difference } = change;
      rememberDifference(points, pointsOf(change.to), () => difference && differenceFromColumns(difference));
    }
    return points;
  };

  let worker = startWorker();
  /** Nothing more is made ahead; those still awaited are made now. */
  const finish = () => {
    worker?.terminate();
    worker = null;
    coming.clear();
    for (const [seed, resolve] of awaited) resolve(makeNow(jobOf.get(seed) as DemoJob));
    awaited.clear();
  };
  if (worker) {
    worker.onmessage = ({ data }: MessageEvent<MadeTopography>) => {
      const { seed } = data;
      coming.delete(seed);
      handed.set(seed, data);
      awaited.get(seed)?.(pointsOf(seed));
      awaited.delete(seed);
      if (coming.size === 0) finish();
    };
    worker.onerror = finish;
    worker.onmessageerror = finish;
    worker.postMessage(jobs);
  } else coming.clear();

  return {
    get(job) {
      const { seed } = job;
      const points =
        made.get(seed) ??
        (handed.has(seed)
          ? Promise.resolve(pointsOf(seed))
          : coming.has(seed)
            ? new Promise<Points>((resolve) => awaited.set(seed, resolve))
            : Promise.resolve(makeNow(job)));
      made.set(seed, points);
      return points;
    },
    stop() {
      finish();
      made.clear();
      handed.clear();
      pointsMade.clear();
    },
  };
}
