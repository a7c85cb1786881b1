import { boundedCache } from "@/domain/cache";
import { FULL_SCALE, fluoColour, type Rgb, type TltMap } from "@/domain/fluorescein";
import { TURN } from "@/domain/topography";
import { type Context, canvasPixels, createSurface } from "./canvas";

/** The tears that gather around the lens edge. */
const HALO = { width: 1.3, alpha: 150, colour: fluoColour(260).map((channel) => channel * 0.55) };

const SHADES_PER_MICRON = 4;
const LAST_SHADE = FULL_SCALE * SHADES_PER_MICRON;

/** A pixel as `ImageData` holds it, whatever the byte order of the machine. */
const opaque = (colour: Rgb) => new Uint32Array(new Uint8Array([...colour, 255]).buffer)[0];

const SHADES = Uint32Array.from({ length: LAST_SHADE + 1 }, (_, i) =>
  opaque(fluoColour(i / SHADES_PER_MICRON)),
);
const UNDEFINED_SHADE = opaque(fluoColour(Number.NaN));

/** Where each pixel of a square centred on the lens lies on it, and the halo around it. */
export interface LensPlaces {
  /** Pixels along each side. */
  side: number;
  /** For each pixel under the lens: its index, its angle in turns, its distance in lens radii. */
  indices: Uint32Array;
  turns: Float32Array;
  distances: Float32Array;
  /** The halo's pixels as `ImageData` holds them; clear elsewhere. */
  halo: Uint8ClampedArray;
}

/**
 * A square picture centred on the lens. As the lens moves only its colours change, so the place of
 * each pixel on the lens, and the halo, are worked out once.
 */
interface Raster extends LensPlaces {
  surface: Context;
  image: ImageData;
}

function createRaster(radius: number, haloWidth: number): Raster | null {
  const side = sideFor(radius, haloWidth);
  const surface = createSurface(side);
  if (!surface) return null;
  const image = surface.createImageData(side, side);
  return { ...lensPlaces(radius, haloWidth, image.data), surface, image };
}

const sideFor = (radius: number, haloWidth: number) => 2 * Math.ceil(radius + haloWidth);

/** The places of a square's pixels as they are worked out, and how many lie under the lens so far. */
interface Placing extends LensPlaces {
  count: number;
  radius: number;
  haloWidth: number;
}

/**
 * The places of the pixels of a square around a lens of `radius` pixels, with a halo `haloWidth` wide. The
 * halo is painted into `halo`, clear where given, of 4 bytes a pixel.
 */
export function lensPlaces(
  radius: number,
  haloWidth: number,
  halo = new Uint8ClampedArray(4 * sideFor(radius, haloWidth) ** 2),
): LensPlaces {
  const side = sideFor(radius, haloWidth);
  const area = side * side;
  const placing: Placing = {
    side,
    indices: new Uint32Array(area),
    turns: new Float32Array(area),
    distances: new Float32Array(area),
    halo,
    count: 0,
    radius,
    haloWidth,
  };
  // An eighth of the square is worked out, from the centre outwards, and mirrored across both axes and the
  // diagonals: the mirrored pixels lie as far from the centre, their angles a quarter, a half or a whole turn
  // from this one's or its opposite.
  for (let j = 0; j < side / 2; j++) placeRow(placing, j);
  const { indices, turns, distances, count } = placing;
  return { side, indices: indices.subarray(0, count), turns, distances, halo };
}

/**
 * The pixels of row `j` of the eighth, from the diagonal outwards. A function of one row, so that the engine
 * compiles it in the background after a few rows; a screen's first drawing does this before the engine has
 * compiled anything, and a loop over the whole square would be compiled in its middle while the page waits.
 * `before` counts up or left from the centre, `after` down or right.
 */
function placeRow(placing: Placing, j: number): void {
  const { side, indices, turns, distances, halo, radius, haloWidth } = placing;
  const half = side / 2;
  const [red, green, blue] = HALO.colour;
  const y = j + 0.5;
  const rowBefore = half - 1 - j;
  const rowAfter = half + j;
  let count = placing.count;
  for (let i = j; i < half; i++) {
    const x = i + 0.5;
    const distance = Math.sqrt(x * x + y * y);
    if (distance >= radius + haloWidth) break;
    const columnAfter = half + i;
    const columnBefore = half - 1 - i;
    if (distance <= radius) {
      const turn = Math.atan2(y, x) / TURN;
      const share = distance / radius;
      place(indices, turns, distances, count++, rowBefore * side + columnAfter, turn, share);
      place(indices, turns, distances, count++, rowBefore * side + columnBefore, 0.5 - turn, share);
      place(indices, turns, distances, count++, rowAfter * side + columnBefore, 0.5 + turn, share);
      place(indices, turns, distances, count++, rowAfter * side + columnAfter, 1 - turn, share);
      if (i === j) continue;
      // Across the diagonals, row and column trade places.
      place(indices, turns, distances, count++, columnBefore * side + rowAfter, 0.25 - turn, share);
      place(indices, turns, distances, count++, columnBefore * side + rowBefore, 0.25 + turn, share);
      place(indices, turns, distances, count++, columnAfter * side + rowBefore, 0.75 - turn, share);
      place(indices, turns, distances, count++, columnAfter * side + rowAfter, 0.75 + turn, share);
    } else {
      const alpha = HALO.alpha * (1 - (distance - radius) / haloWidth);
      paint(halo, rowBefore * side + columnAfter, red, green, blue, alpha);
      paint(halo, rowBefore * side + columnBefore, red, green, blue, alpha);
      paint(halo, rowAfter * side + columnBefore, red, green, blue, alpha);
      paint(halo, rowAfter * side + columnAfter, red, green, blue, alpha);
      if (i === j) continue;
      paint(halo, columnBefore * side + rowAfter, red, green, blue, alpha);
      paint(halo, columnBefore * side + rowBefore, red, green, blue, alpha);
      paint(halo, columnAfter * side + rowBefore, red, green, blue, alpha);
      paint(halo, columnAfter * side + rowAfter, red, green, blue, alpha);
    }
  }
  placing.count = count;
}

function place(
  indices: Uint32Array,
  turns: Float32Array,
  distances: Float32Array,
  at: number,
  index: number,
  turn: number,
  share: number,
): void {
  indices[at] = index;
  turns[at] = turn;
  distances[at] = share;
}

function paint(
  data: Uint8ClampedArray,
  pixel: number,
  red: number,
  green: number,
  blue: number,
  alpha: number,
) {
  const at = 4 * pixel;
  data[at] = red;
  data[at + 1] = green;
  data[at + 2] = blue;
  data[at + 3] = alpha;
}

/** Pixels shaded a call, for the reason that `lensPlaces` works a row at a time. */
const SPAN = 1024;

function shade(raster: Raster, map: TltMap): void {
  for (let start = 0; start < raster.indices.length; start += SPAN) shadeSpan(raster, map, start);
}

function shadeSpan(
  { image, indices, turns, distances }: Raster,
  { tlt, nTheta, nR }: TltMap,
  start: number,
): void {
  const pixels = new Uint32Array(image.data.buffer);
  const end = Math.min(start + SPAN, indices.length);
  for (let i = start; i < end; i++) {
    const angle = turns[i] * nTheta;
    const ring = distances[i] * (nR - 1);
    const a = Math.min(angle | 0, nTheta - 1);
    const k = Math.min(ring | 0, nR - 2);
    const before = a * nR + k;
    const after = a + 1 < nTheta ? before + nR : k;
    const first = tlt[before] + (tlt[before + 1] - tlt[before]) * (ring - k);
    const second = tlt[after] + (tlt[after + 1] - tlt[after]) * (ring - k);
    const level = (first + (second - first) * (angle - a)) * SHADES_PER_MICRON;
    pixels[indices[i]] = Number.isFinite(level)
      ? SHADES[Math.min(Math.max(level + 0.5, 0), LAST_SHADE) | 0]
      : UNDEFINED_SHADE;
  }
}

const rasters = boundedCache<string, Raster | null>({
  name: "pixel places of a lens picture by size",
  most: 6,
  wearerData: false,
});

/** The raster of a lens of `rMax` mm, at `scale` units in a millimetre and `ratio` pixels in a unit. */
function rasterFor(rMax: number, scale: number, ratio: number, halo: boolean): Raster | null {
  const radius = rMax * scale * ratio;
  const haloWidth = halo ? HALO.width * scale * ratio : 0;
  return rasters.remember(`${radius.toFixed(2)} ${haloWidth.toFixed(2)}`, () =>
    createRaster(radius, haloWidth),
  );
}

/**
 * Works out ahead, without painting anything, the places on a lens of `rMax` mm of the pixels that the picture
 * of `frame` paints, in a canvas that `prepareCanvas` gave the frame's size: they take a slow phone a few tens
 * of milliseconds at each size.
 */
export function prepareTearLayer(
  rMax: number,
  { size, scale }: { size: number; scale: number },
  halo: boolean,
): void {
  const { width } = canvasPixels(size, size);
  rasterFor(rMax, scale, width / size, halo);
}

/** Paints a map in fluorescein colours about (x, y). `scale` is the context's units in a millimetre. */
export function paintTearLayer(
  context: Context,
  map: TltMap,
  { x, y, scale, halo }: { x: number; y: number; scale: number; halo: boolean },
): void {
  const ratio = context.getTransform().a;
  const raster = rasterFor(map.rMax, scale, ratio, halo);
  if (!raster) return;
  shade(raster, map);
  raster.surface.putImageData(raster.image, 0, 0);
  // On whole pixels the picture is copied, not resampled: sharper, and much faster without a GPU.
  const side = raster.image.width;
  const corner = (centre: number) => Math.round(centre * ratio - side / 2) / ratio;
  context.drawImage(raster.surface.canvas, corner(x), corner(y), side / ratio, side / ratio);
}
