// Paints the thumbnails of the topographies that the core sends, beside the page's thread: see
// `points-reader.ts`.
import { madeUpEye } from "@/views/fluorescein/made-up-eye";
import { paintReplyThumbnail, type ThumbnailAsked, type ThumbnailPainted } from "./points-reply";
import { prepareThumbnail, type ThumbnailSize } from "./thumbnail";

const scope = self as unknown as {
  onmessage: ((event: MessageEvent<ThumbnailAsked>) => void) | null;
  postMessage(painted: ThumbnailPainted, transfer: Transferable[]): void;
};

/** Times a made-up reply is painted, so that the engine compiles what it runs. */
const REHEARSALS = 3;

/**
 * Paints made-up replies, so that the first wearer's are painted by code the engine has compiled: run for the
 * first time, it costs two to three times as much.
 */
function rehearse(at: ThumbnailSize) {
  prepareThumbnail(at);
  const text = JSON.stringify({
    resolved: { success: true, topography: { points: madeUpEye(32, 16).points } },
  });
  for (let time = 0; time < REHEARSALS; time++) paintReplyThumbnail(text, at);
}

scope.onmessage = ({ data }) => {
  if (data.kind === "prepare") rehearse(data.at);
  else {
    const thumbnail = paintReplyThumbnail(data.text, data.at);
    scope.postMessage({ id: data.id, thumbnail }, thumbnail ? [thumbnail.colours.buffer] : []);
  }
};
