// Paints the thumbnails of the topographies that the core sends, beside the page's thread: see
// `points-reader.ts`.
import { paintReplyThumbnail, type ThumbnailAsked, type ThumbnailPainted } from "./points-reply";
import { prepareThumbnail, type ThumbnailSize } from "./thumbnail";

const scope = self as unknown as {
  onmessage: ((event: MessageEvent<ThumbnailAsked>) => void) | null;
  postMessage(painted: ThumbnailPainted, transfer: Transferable[]): void;
};

/** Times a made-up reply is painted, so that the engine compiles what it runs. */
const REHEARSALS = 3;

/**
 * A toric cornea's points, ring after ring along 32 meridians, with the members that the core's replies give,
 * written as JSON text as the core writes them.
 */
function madeUpReply(): string {
  const points = [];
  for (let m = 0; m < 32; m++) {
    const t = (2 * Math.PI * m) / 32;
    for (let r = 0; r < 16; r++) {
      const a = (r + 1) * 0.16;
      points.push({ a, c: 43.3 + Math.sin(t) ** 2 - a / 4, e: (a * a) / 15.6, m, r, t });
    }
  }
  return JSON.stringify({ resolved: { success: true, topography: { points } } });
}

/**
 * Paints made-up replies, so that the first wearer's are painted by code the engine has compiled: run for the
 * first time, it costs two to three times as much.
 */
function rehearse(at: ThumbnailSize) {
  prepareThumbnail(at);
  const text = madeUpReply();
  for (let time = 0; time < REHEARSALS; time++) paintReplyThumbnail(text, at);
}

scope.onmessage = ({ data }) => {
  if (data.kind === "prepare") rehearse(data.at);
  else {
    const thumbnail = paintReplyThumbnail(data.text, data.at);
    scope.postMessage({ id: data.id, thumbnail }, thumbnail ? [thumbnail.colours.buffer] : []);
  }
};
