import { boundedCache } from "@/domain/cache";
import { clamp } from "@/domain/numbers";
import type { Palette } from "./colour-scales";
import { TURN } from "./points";
import { type PolarGrid, resample } from "./polar-grid";
import { lender } from "./scratch";

/** A narrow measurement is not blown up to look like a whole cornea: the least radius a map shows, mm. */
export const MIN_MAP_EXTENT = 3.5;

export interface Frame {
  /** Side of the square picture, pixels. */
  side: number;
  /** Radius of the map in the picture, pixels. */
  radius: number;
  /** The same radius on the cornea, mm. */
  extent: number;
}

/** A map resampled on even rings and directions, as positions in its palette. NaN where unmeasured. */
interface ShadeTable {
  /** One row a direction. */
  shades: Float32Array;
  /** Rings in a row. */
  width: number;
  pixels: Uint32Array;
}

const OPAQUE = 255 << 24;

/** The angles of the first quadrant in turns, by y / (x + y): an arc tangent for each pixel would cost more than its colour. */
const SLOPES = 4096;
const QUADRANT_TURNS = Float32Array.from({ length: SLOPES + 1 }, (_, y) => Math.atan2(y, SLOPES - y) / TURN);

/**
 * The RGBA pixels of a map, transparent where nothing was measured. The grid is first resampled on
 * a regular table, so that a pixel costs four reads; the four quadrants share one angle and radius.
 */
export function rasterise(grid: PolarGrid, palette: Palette, frame: Frame): Uint8ClampedArray<ArrayBuffer> {
  const { side, radius, extent } = frame;
  const { rings, directions } = tableSize(radius);
  // The ring beyond the extent is where the map's rim fades out.
  const radii = Array.from({ length: rings + 2 }, (_, ring) => (ring / rings) * extent);
  const table = shadeTable(grid, directions, radii, palette);
  const quadrant = quadrantOf(side, rings / radius, radii.length, directions);
  const image = new Int32Array(side * side);
  let cell = 0;
  for (let top = 0; top < quadrant.lengths.length; top++) {
    cell = paintLines(image, side, top, table, quadrant, cell, directions);
  }
  return new Uint8ClampedArray(image.buffer);
}

/**
 * Where the pixels of a quadrant fall in the shade table, by their distances across and up from the centre, which
 * the four quadrants share: line by line from the outermost, each line from the middle outward and up to the rim.
 */
interface Quadrant {
  /** Pixels of each line. */
  lengths: Int32Array;
  /** Ring of each pixel, a fraction of the table's rings. */
  rings: Float64Array;
  /**
   * Direction of each pixel in the first quadrant, a fraction of the table's rows. Single precision holds it
   * exactly, as it holds the angles that it is read from.
   */
  turns: Float32Array;
}

/**
 * The geometry depends only on the frame, and working it out for each map cost a sixth of its painting: it is
 * worked out once for a size, and every map of that size reads it. A few sizes are on screen at once (a map,
 * the thumbnails, a comparison), and a quadrant holds a little more than half the bytes of one of its pictures.
 */
const quadrants = boundedCache<string, Quadrant>({
  name: "map pixel places by size",
  most: 4,
  wearerData: false,
});

/** The rings and directions of the shade table of a map of that radius, in pixels. */
function tableSize(radius: number) {
  return { rings: clamp(Math.round(radius / 2), 40, 120), directions: radius > 80 ? 256 : 128 };
}

/**
 * Works out ahead where the pixels of a map of that frame fall, which depends on its size alone: the first map
 * of a size drawn on a screen then costs its colours only.
 */
export function prepareRaster({ side, radius }: Pick<Frame, "side" | "radius">): void {
  const { rings, directions } = tableSize(radius);
  quadrantOf(side, rings / radius, rings + 2, directions);
}

const quadrantOf = (side: number, ringsPerPixel: number, width: number, directions: number): Quadrant =>
  quadrants.remember(`${side} ${ringsPerPixel} ${width} ${directions}`, () =>
    measureQuadrant(side, ringsPerPixel, width, directions),
  );

function measureQuadrant(side: number, ringsPerPixel: number, width: number, directions: number): Quadrant {
  const lines = Math.ceil(side / 2);
  const middle = (side - 1) >> 1;
  const lengths = new Int32Array(lines);
  const rings = new Float64Array(lines * (middle + 1));
  const turns = new Float32Array(lines * (middle + 1));
  const centre = (side - 1) / 2;
  let cell = 0;
  for (let top = 0; top < lines; top++) {
    const y = centre - top;
    for (let left = middle; left >= 0; left--) {
      const x = centre - left;
      const ring = Math.sqrt(x * x + y * y) * ringsPerPixel;
      // Beyond the last ring, and so on to the end of the line, nothing is painted.
      if (ring >= width - 1) break;
      rings[cell] = ring;
      turns[cell] = QUADRANT_TURNS[((y / (x + y)) * SLOPES + 0.5) | 0] * directions;
      cell++;
      lengths[top]++;
    }
  }
  return { lengths, rings: rings.slice(0, cell), turns: turns.slice(0, cell) };
}

/** The shades that a map is painted from, kept from one map to the next; each painting writes them all. */
const shaded = lender((length) => new Float32Array(length));

function shadeTable(
  grid: PolarGrid,
  directions: number,
  radii: readonly number[],
  palette: Palette,
): ShadeTable {
  const { low, high, pixels } = palette;
  const width = radii.length;
  const cells = directions * width;
  const scaling = { offset: low, factor: (pixels.length - 1) / (high - low || 1) };
  const shades = resample(grid, directions, radii, shaded(cells + 2 * width), scaling);
  // Two more rows repeat the first ones, so that reading across 360° needs no test.
  shades.copyWithin(cells, 0, 2 * width);
  return { shades, width, pixels };
}

/**
 * Paints the line `top` and its mirror image in the lower half, from the middle outward, from the cell `first` of
 * the quadrant on; returns the cell after the line. The four pixels that share an angle and a radius are read
 * inline, one after another: a map's first drawing runs before the engine has made its loops fast, and there a
 * call for each pixel costs more than its colour. A call for each line, though, lets the engine make the loop
 * fast within the first map, where a call for the whole map would leave the next maps slow too.
 */
function paintLines(
  image: Int32Array,
  side: number,
  top: number,
  table: ShadeTable,
  { lengths, rings, turns }: Quadrant,
  first: number,
  directions: number,
): number {
  const { shades, width, pixels } = table;
  const lastColour = pixels.length - 1;
  const upper = top * side;
  const lower = (side - 1 - top) * side;
  const rows = new Float64Array(4);
  const places = new Int32Array(4);
  let left = (side - 1) >> 1;
  const end = first + lengths[top];
  for (let cell = first; cell < end; cell++, left--) {
    const ring = rings[cell];
    const turn = turns[cell];
    const right = side - 1 - left;
    // Upper right, upper left, lower left, lower right.
    rows[0] = turn;
    rows[1] = directions / 2 - turn;
    rows[2] = directions / 2 + turn;
    rows[3] = directions - turn;
    places[0] = upper + right;
    places[1] = upper + left;
    places[2] = lower + left;
    places[3] = lower + right;
    const along = ring - (ring | 0);
    for (let mirror = 0; mirror < 4; mirror++) {
      const row = rows[mirror];
      const across = row - (row | 0);
      const at = (row | 0) * width + (ring | 0);
      const near = shades[at] + (shades[at + 1] - shades[at]) * along;
      const far = shades[at + width] + (shades[at + width + 1] - shades[at + width]) * along;
      const shade = near + (far - near) * across;
      // Neither above nor at most 0 is NaN, an unmeasured corner: the test costs no call.
      image[places[mirror]] =
        shade > 0
          ? pixels[shade >= lastColour ? lastColour : (shade + 0.5) | 0] | OPAQUE
          : shade <= 0
            ? pixels[0] | OPAQUE
            : edgePixel(table, at, across, along);
    }
  }
  return end;
}

/** Between measured and unmeasured cells, the unmeasured ones count as transparent: the edge is smooth. */
function edgePixel(table: ShadeTable, at: number, across: number, along: number): number {
  let cover = 0;
  let total = 0;
  for (let corner = 0; corner < 4; corner++) {
    const shade = table.shades[at + (corner & 1) + (corner >> 1) * table.width];
    if (Number.isNaN(shade)) continue;
    const weight = (corner & 1 ? along : 1 - along) * (corner >> 1 ? across : 1 - across);
    cover += weight;
    total += weight * shade;
  }
  return cover > 0 ? colourOf(table, total / cover) | ((cover * 255 + 0.5) << 24) : 0;
}

function colourOf({ pixels }: ShadeTable, shade: number): number {
  return pixels[shade <= 0 ? 0 : shade >= pixels.length - 1 ? pixels.length - 1 : (shade + 0.5) | 0];
}
