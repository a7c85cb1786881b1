import { curvatureRange, type Points, type PolarGrid, polarGrid, type Range } from "@/domain/topography";
import { paintThumbnail, type ThumbnailSize } from "./thumbnail";

/** What the painter of thumbnails is asked: to make ready for a size, or to paint the points of a reply. */
export type ThumbnailAsked =
  { kind: "prepare"; at: ThumbnailSize } | { kind: "paint"; id: number; text: string; at: ThumbnailSize };

/**
 * The thumbnail of a reply's points on their own range, as `thumbnailOf` paints it, with the grid it was
 * painted from, which the page's other maps of these points read too.
 */
export interface PaintedThumbnail {
  at: ThumbnailSize;
  range: Range;
  colours: Uint8ClampedArray<ArrayBuffer>;
  grid: PolarGrid;
}

export interface ThumbnailPainted {
  id: number;
  /** Null for a reply without points. */
  thumbnail: PaintedThumbnail | null;
}

/** The points of a reply of the core that carries a topography; null where it has none. */
export function replyPoints(reply: unknown): Points | null {
  const resolved = (reply as { resolved?: { success?: unknown; topography?: { points?: unknown } } } | null)
    ?.resolved;
  const points = resolved?.success === true ? resolved.topography?.points : undefined;
  return Array.isArray(points) && points.length > 0 ? points : null;
}

/** The thumbnail at `at` of the points of a reply's text; null where it has none, or they cannot be painted. */
export function paintReplyThumbnail(text: string, at: ThumbnailSize): PaintedThumbnail | null {
  try {
    const points = replyPoints(JSON.parse(text));
    if (!points) return null;
    const range = curvatureRange(points);
    const colours = paintThumbnail(points, at, range);
    return { at, range, colours, grid: polarGrid(points) };
  } catch {
    return null;
  }
}
