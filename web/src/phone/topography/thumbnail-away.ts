import type { Points, Range } from "@/domain/topography";
import { startWorker } from "../kit/worker";
import {
  paintedThumbnail,
  rememberOwnRange,
  rememberThumbnail,
  type ThumbnailJob,
  type ThumbnailPainted,
  type ThumbnailSize,
  thumbnailOf,
} from "./thumbnail";

type Colours = ThumbnailPainted["colours"];

let worker: Worker | null | undefined;
let lastJob = 0;
const waiting = new Map<number, { job: ThumbnailJob; done: (colours: Colours) => void }>();

/** Each thumbnail is painted here from now on, those awaited first. */
function paintHere() {
  worker?.terminate();
  worker = null;
  for (const { job, done } of waiting.values()) done(thumbnailOf(job.points, job.at, job.range));
  waiting.clear();
}

function started(): Worker | null {
  if (worker !== undefined) return worker;
  worker = startWorker(
    () => new Worker(new URL("./thumbnail.worker.ts", import.meta.url), { type: "module" }),
  );
  if (!worker) return null;
  worker.onmessage = ({ data: { job, range, colours } }: MessageEvent<ThumbnailPainted>) => {
    const asked = waiting.get(job);
    if (!asked) return;
    waiting.delete(job);
    const { points, at } = asked.job;
    if (!asked.job.range) rememberOwnRange(points, range);
    rememberThumbnail(points, at, range, colours);
    asked.done(colours);
  };
  worker.onerror = paintHere;
  worker.onmessageerror = paintHere;
  return worker;
}

/** Starts the thread that paints thumbnails, so that the first of them does not wait for its code. */
export const startThumbnailPainter = (): void => void started();

const onTheirWay = new WeakMap<Points, Map<string, Promise<Colours>>>();

/**
 * The pixels of `thumbnailOf`: at once when they were painted already, else painted by a thread of their own,
 * so that the page's thread draws the rest of a screen meanwhile; where no such thread can start, painted here
 * at once. The points are copied to it once for a size and a range, and the pixels come back without being
 * copied.
 */
export function thumbnailAway(points: Points, at: ThumbnailSize, range?: Range): Colours | Promise<Colours> {
  const known = paintedThumbnail(points, at, range);
  if (known) return known;
  const painter = started();
  if (!painter) return thumbnailOf(points, at, range);
  const key = `${at.size} ${at.pixelRatio} ${range ?? "own"}`;
  const asked = onTheirWay.get(points) ?? new Map<string, Promise<Colours>>();
  onTheirWay.set(points, asked);
  const coming = asked.get(key);
  if (coming) return coming;
  const job: ThumbnailJob = { job: ++lastJob, points, at, range };
  const colours = new Promise<Colours>((done) => waiting.set(job.job, { job, done }));
  asked.set(key, colours);
  colours.then(() => asked.delete(key));
  try {
    painter.postMessage(job);
  } catch {
    paintHere();
  }
  return colours;
}
