import {
  commonCurvatureRange,
  curvatureRange,
  type Frame,
  gridCoverage,
  MIN_MAP_EXTENT,
  type Points,
  paletteFor,
  polarGrid,
  prepareRaster,
  type Range,
  rasterise,
} from "@/domain/topography";

type Colours = Uint8ClampedArray<ArrayBuffer>;

/** Where a thumbnail is drawn: its side in CSS pixels, and the canvas pixels in a CSS pixel. */
export interface ThumbnailSize {
  size: number;
  pixelRatio: number;
}

const ownRanges = new WeakMap<Points, Range>();
const sharedRanges = new WeakMap<Points, WeakMap<Points, Range | null>>();

/** `curvatureRange` of these points, worked out once, here or where their thumbnails were painted. */
export function ownRange(points: Points): Range {
  const known = ownRanges.get(points) ?? curvatureRange(points);
  ownRanges.set(points, known);
  return known;
}

/** `commonCurvatureRange` of two maps, in this order, worked out once, here or where they were painted. */
export function sharedRange(first: Points, second: Points): Range | null {
  const known = sharedRanges.get(first)?.get(second);
  if (known !== undefined) return known;
  const range = commonCurvatureRange([first, second]);
  rememberSharedRange(first, second, range);
  return range;
}

/** Hands over what `ownRange` gives of these points, worked out elsewhere. */
export const rememberOwnRange = (points: Points, range: Range): void => void ownRanges.set(points, range);

/** Hands over what `sharedRange` gives of these two maps, worked out elsewhere. */
export function rememberSharedRange(first: Points, second: Points, range: Range | null): void {
  const known = sharedRanges.get(first) ?? new WeakMap<Points, Range | null>();
  known.set(second, range);
  sharedRanges.set(first, known);
}

/** Canvas pixels along each side. */
export const thumbnailPixels = ({ size, pixelRatio }: ThumbnailSize): number =>
  Math.max(1, Math.round(size * pixelRatio));

/**
 * The RGBA pixels of the map view's thumbnail of these points: their curvature map on `range`, bare, reaching
 * to a CSS pixel from the sides. Pure, so that a worker can paint it ahead.
 */
export function paintThumbnail(points: Points, at: ThumbnailSize, range: Range): Colours {
  const grid = polarGrid(points);
  const frame: Frame = { ...thumbnailFrame(at), extent: Math.max(MIN_MAP_EXTENT, gridCoverage(grid)) };
  return rasterise(grid, paletteFor("curvature", range), frame);
}

/** Of a thumbnail of that size: its side and the map's radius, in canvas pixels. */
function thumbnailFrame(at: ThumbnailSize): Pick<Frame, "side" | "radius"> {
  const pixels = thumbnailPixels(at);
  return { side: pixels, radius: ((at.size / 2 - 1) * pixels) / at.size };
}

/** Works out ahead what the first thumbnail of that size would, whatever it shows. */
export const prepareThumbnail = (at: ThumbnailSize): void => prepareRaster(thumbnailFrame(at));

/** The thumbnails painted of each point list, by size and range. */
const painted = new WeakMap<Points, Map<string, Colours>>();
const keyOf = ({ size, pixelRatio }: ThumbnailSize, [low, high]: Range) =>
  `${size} ${pixelRatio} ${low} ${high}`;

/** Hands the thumbnails pixels that `paintThumbnail` made elsewhere of these points. */
export function rememberThumbnail(points: Points, at: ThumbnailSize, range: Range, colours: Colours): void {
  const known = painted.get(points) ?? new Map<string, Colours>();
  known.set(keyOf(at, range), colours);
  painted.set(points, known);
}

/** The pixels of `paintThumbnail`, painted once for a point list, a size and a range, their own by default. */
export function thumbnailOf(points: Points, at: ThumbnailSize, range = ownRange(points)): Colours {
  const known = painted.get(points)?.get(keyOf(at, range));
  if (known) return known;
  const colours = paintThumbnail(points, at, range);
  rememberThumbnail(points, at, range, colours);
  return colours;
}
