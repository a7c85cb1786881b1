import { FULL_SCALE, fluoColour, type Rgb, type TltMap } from "@/domain/fluorescein";
import { TURN } from "@/domain/topography";
import { type Context, createSurface, recentResults } from "./canvas";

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

/**
 * A square picture centred on the lens. As the lens moves only its colours change, so the place of
 * each pixel on the lens, and the halo, are worked out once.
 */
interface Raster {
  surface: Context;
  image: ImageData;
  /** For each pixel under the lens: its index, its angle in turns, its distance in lens radii. */
  indices: Uint32Array;
  turns: Float32Array;
  distances: Float32Array;
}

function createRaster(radius: number, haloWidth: number): Raster | null {
  const half = Math.ceil(radius + haloWidth);
  const side = 2 * half;
  const surface = createSurface(side);
  if (!surface) return null;
  const image = surface.createImageData(side, side);
  const area = side * side;
  const [indices, turns, distances] = [new Uint32Array(area), new Float32Array(area), new Float32Array(area)];
  const [red, green, blue] = HALO.colour;
  const { data } = image;
  let count = 0;
  const underLens = (column: number, row: number, turn: number, share: number) => {
    indices[count] = row * side + column;
    turns[count] = turn;
    distances[count++] = share;
  };
  const inHalo = (column: number, row: number, alpha: number) => {
    const at = 4 * (row * side + column);
    data[at] = red;
    data[at + 1] = green;
    data[at + 2] = blue;
    data[at + 3] = alpha;
  };

  // An eighth of the square is worked out, from the centre outwards, and mirrored across both axes and the
  // diagonals: the mirrored pixels lie as far from the centre, their angles a quarter, a half or a whole turn
  // from this one's or its opposite. A screen's first drawing does this before the engine has compiled it.
  for (let j = 0; j < half; j++) {
    const y = j + 0.5;
    const [above, below] = [half - 1 - j, half + j];
    const [nearRight, nearLeft] = [half + j, half - 1 - j];
    for (let i = j; i < half; i++) {
      const x = i + 0.5;
      const distance = Math.sqrt(x * x + y * y);
      if (distance >= radius + haloWidth) break;
      const [right, left] = [half + i, half - 1 - i];
      const [high, low] = [half - 1 - i, half + i];
      if (distance <= radius) {
        const turn = Math.atan2(y, x) / TURN;
        const share = distance / radius;
        underLens(right, above, turn, share);
        underLens(left, above, 0.5 - turn, share);
        underLens(left, below, 0.5 + turn, share);
        underLens(right, below, 1 - turn, share);
        if (i === j) continue;
        underLens(nearRight, high, 0.25 - turn, share);
        underLens(nearLeft, high, 0.25 + turn, share);
        underLens(nearLeft, low, 0.75 - turn, share);
        underLens(nearRight, low, 0.75 + turn, share);
      } else {
        const alpha = HALO.alpha * (1 - (distance - radius) / haloWidth);
        inHalo(right, above, alpha);
        inHalo(left, above, alpha);
        inHalo(left, below, alpha);
        inHalo(right, below, alpha);
        if (i === j) continue;
        inHalo(nearRight, high, alpha);
        inHalo(nearLeft, high, alpha);
        inHalo(nearLeft, low, alpha);
        inHalo(nearRight, low, alpha);
      }
    }
  }
  return { surface, image, indices: indices.subarray(0, count), turns, distances };
}

function shade({ image, indices, turns, distances }: Raster, { tlt, nTheta, nR }: TltMap): void {
  const pixels = new Uint32Array(image.data.buffer);
  for (let i = 0; i < indices.length; i++) {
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

const rasters = recentResults<Raster | null>(6);

/** Paints a map in fluorescein colours about (x, y). `scale` is the context's units in a millimetre. */
export function paintTearLayer(
  context: Context,
  map: TltMap,
  { x, y, scale, halo }: { x: number; y: number; scale: number; halo: boolean },
): void {
  const ratio = context.getTransform().a;
  const radius = map.rMax * scale * ratio;
  const haloWidth = halo ? HALO.width * scale * ratio : 0;
  const raster = rasters(`${radius.toFixed(2)} ${haloWidth.toFixed(2)}`, () =>
    createRaster(radius, haloWidth),
  );
  if (!raster) return;
  shade(raster, map);
  raster.surface.putImageData(raster.image, 0, 0);
  // On whole pixels the picture is copied, not resampled: sharper, and much faster without a GPU.
  const side = raster.image.width;
  const corner = (centre: number) => Math.round(centre * ratio - side / 2) / ratio;
  context.drawImage(raster.surface.canvas, corner(x), corner(y), side / ratio, side / ratio);
}
