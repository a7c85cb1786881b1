import type { Reply, ReplyReader } from "@/core/bridge";
import { rememberBuiltGrid } from "@/domain/topography";
import {
  type PaintedThumbnail,
  replyPoints,
  type ThumbnailAsked,
  type ThumbnailPainted,
} from "./points-reply";
import { rememberOwnRange, rememberThumbnail, type ThumbnailSize } from "./thumbnail";

/** What the reader needs of a worker. */
export interface ThumbnailWorker {
  postMessage(asked: ThumbnailAsked): void;
  onmessage: ((event: MessageEvent<ThumbnailPainted>) => void) | null;
  onerror: ((event: unknown) => void) | null;
  onmessageerror: ((event: unknown) => void) | null;
  terminate(): void;
}

/** Replies shorter than this carry no map worth painting aside. */
const WORTH_PAINTING_ASIDE = 16_384;

/** How long a reply waits for its thumbnail, in ms: past it, the card paints its own. */
const PATIENCE_MS = 1000;

function startWorker(): ThumbnailWorker | null {
  if (typeof Worker !== "function") return null;
  try {
    return new Worker(new URL("./points-reader.worker.ts", import.meta.url), {
      type: "module",
    }) as unknown as ThumbnailWorker;
  } catch {
    return null;
  }
}

/**
 * Reads the replies that carry a topography's points while a worker, given the same text, paints their
 * thumbnail at the size that `thumbnailAt` gives as each is asked: the two maps of a wearer's page would
 * otherwise be painted on the page's thread while it is drawn. The thumbnail is remembered for the points read
 * here before they are handed on, with the grid it was painted from, so that the card that shows them only
 * puts its pixels and the page's other maps of them do not build that grid again; a card of another
 * size paints its own. Where no worker starts, or it fails, the reply is left to be read as any other; one
 * whose thumbnail is slow to come is handed on without it.
 */
export function createPointsReader(
  thumbnailAt: () => ThumbnailSize,
  start: () => ThumbnailWorker | null = startWorker,
): ReplyReader {
  let worker = start();
  let asked = 0;
  const waiting = new Map<number, (thumbnail: PaintedThumbnail | null) => void>();
  const fail = () => {
    worker?.terminate();
    worker = null;
    for (const resolve of waiting.values()) resolve(null);
    waiting.clear();
  };
  if (worker) {
    worker.onmessage = ({ data: { id, thumbnail } }) => {
      waiting.get(id)?.(thumbnail);
      waiting.delete(id);
    };
    worker.onerror = fail;
    worker.onmessageerror = fail;
    worker.postMessage({ kind: "prepare", at: thumbnailAt() });
  }
  return async (text) => {
    if (!worker || text.length < WORTH_PAINTING_ASIDE) return null;
    const id = ++asked;
    const painted = new Promise<PaintedThumbnail | null>((resolve) => {
      waiting.set(id, resolve);
      setTimeout(() => waiting.delete(id) && resolve(null), PATIENCE_MS);
    });
    worker.postMessage({ kind: "paint", id, text, at: thumbnailAt() });
    const reply: Reply<unknown> = JSON.parse(text);
    const thumbnail = await painted;
    const points = replyPoints(reply);
    if (points && thumbnail) {
      const { at, range, colours, grid } = thumbnail;
      rememberBuiltGrid(points, grid);
      rememberOwnRange(points, range);
      rememberThumbnail(points, at, range, colours);
    }
    return reply;
  };
}
