import { type BoundedCache, boundedCache } from "@/domain/cache";
import { TURN } from "@/domain/topography";
import type { BackSurface } from "./back-surface";
import { type Sag, sagAtPoint } from "./geometry";
import { CENTRED, decentration, type Offset } from "./offset";

export interface Grid {
  nTheta: number;
  nR: number;
}

/** The tear layer under a lens that has settled on a cornea, on a polar grid about the lens centre. */
export interface TltMap extends Grid {
  /** In µm, one row of `nR` values for each angle; NaN where a surface does not exist. */
  tlt: Float32Array;
  rMax: number;
  /** How far the lens sank from its intended apical clearance before it touched, in mm. */
  enfoncement: number;
  /** How much farther it sank for each mm in the direction of its offset. */
  tilt: number;
  /** Mean thickness under the edge, in µm. */
  edgeTlt: number;
  lens: BackSurface;
  cornea: Sag;
  offset: Offset;
}

interface MapOptions {
  grid?: Grid;
  offset?: Offset;
  /** More directions along which a centred lens may bear, besides its own axes. */
  axes?: readonly number[];
}

/** What a map needs of the lens alone: each row holds the rings of the grid, then the zone ends. */
interface LensSamples extends Grid {
  radii: Float64Array;
  sags: Float64Array;
}

const LAST_BIN = 120;
const MAX_TILT = 0.6;
const TILT_ROUNDS = 80;

const sampled = new WeakMap<BackSurface, LensSamples>();

/** The lens's depths less `lift`, in mm, at each angle of the grid (row) and each of `radii` (column). */
function lensDepths(lens: BackSurface, nTheta: number, radii: Float64Array, lift: number): Float64Array {
  const depths = new Float64Array(nTheta * radii.length);
  const { meridianAxis: axis, flat, steep } = lens;
  if (axis === undefined) {
    for (let a = 0, i = 0; a < nTheta; a++) {
      const theta = (TURN * a) / nTheta;
      for (let k = 0; k < radii.length; k++) depths[i++] = lens.sag(theta, radii[k]) - lift;
    }
    return depths;
  }
  // A lens of two meridians reads each once a radius, and turns only once an angle: this is `blend`, term by term.
  const flats = radii.map((r) => flat.sag(r));
  const steeps = radii.map((r) => steep.sag(r));
  const means = flats.map((depth, k) => (depth + steeps[k]) / 2);
  const halves = flats.map((depth, k) => (depth - steeps[k]) / 2);
  // A row a call. A loop that runs long within one call has the engine stop there and compile its whole
  // function on the spot; a function called again and again is compiled beside the page as it goes on.
  for (let a = 0; a < nTheta; a++) {
    blendRow(depths, a * radii.length, means, halves, Math.cos(2 * ((TURN * a) / nTheta - axis)), lift);
  }
  return depths;
}

/** One row of `lensDepths` from `start`: `means` plus `halves` turned by `turn`, less `lift`. */
function blendRow(
  depths: Float64Array,
  start: number,
  means: Float64Array,
  halves: Float64Array,
  turn: number,
  lift: number,
): void {
  for (let k = 0, i = start; k < means.length; k++, i++) depths[i] = means[k] + halves[k] * turn - lift;
}

function samplesOf(lens: BackSurface, { nTheta, nR }: Grid): LensSamples {
  const known = sampled.get(lens);
  if (known?.nTheta === nTheta && known.nR === nR) return known;
  const rings = Array.from({ length: nR }, (_, k) => ((lens.diameter / 2) * k) / (nR - 1));
  const radii = new Float64Array([...rings, ...new Set(lens.zoneRadii)]);
  const sags = lensDepths(lens, nTheta, radii, lens.tltCentre / 1000);
  const samples = { nTheta, nR, radii, sags };
  sampled.set(lens, samples);
  return samples;
}

// The rings of a grid depend only on the lens diameter, so a fitter who retouches a centred lens finds the
// cornea under them already read.
const ringDepths = new WeakMap<Sag, BoundedCache<string, Float64Array>>();

/** The cornea's depths at each angle of the grid (row) and each of `radii` (column), in mm. */
function depthsOver(cornea: Sag, nTheta: number, radii: Float64Array): Float64Array {
  if (cornea.overRings) return cornea.overRings(nTheta, radii);
  const depths = new Float64Array(nTheta * radii.length);
  for (let a = 0, i = 0; a < nTheta; a++) {
    for (let k = 0; k < radii.length; k++) depths[i++] = cornea((TURN * a) / nTheta, radii[k]);
  }
  return depths;
}

/** The depth of the cornea under the rings of a centred lens's grid, at each angle, in mm. */
function corneaUnderRings(cornea: Sag, { nTheta, nR, radii }: LensSamples): Float64Array {
  const kept =
    ringDepths.get(cornea) ??
    boundedCache({ name: "cornea under a lens's rings", most: 4, wearerData: true });
  ringDepths.set(cornea, kept);
  return kept.remember(`${nTheta} ${nR} ${radii[nR - 1]}`, () =>
    depthsOver(cornea, nTheta, radii.subarray(0, nR)),
  );
}

/** The room between cornea and lens at every sample, before the lens settles, in mm. */
function gapsOver(cornea: Sag, samples: LensSamples, { dx, dy }: Offset): Float64Array {
  const { nTheta, nR, radii, sags } = samples;
  const width = radii.length;
  const gaps = new Float64Array(sags.length);
  if (dx !== 0 || dy !== 0) {
    // A lens in motion is somewhere new at each frame: the cornea under it is read anew.
    for (let a = 0, i = 0; a < nTheta; a++) {
      const theta = (TURN * a) / nTheta;
      const cos = Math.cos(theta);
      const sin = Math.sin(theta);
      for (let k = 0; k < width; k++, i++) {
        gaps[i] = sagAtPoint(cornea, radii[k] * cos + dx, radii[k] * sin + dy) - sags[i];
      }
    }
    return gaps;
  }
  const rings = corneaUnderRings(cornea, samples);
  const zones = depthsOver(cornea, nTheta, radii.subarray(nR));
  const zoneCount = width - nR;
  for (let a = 0, row = 0; a < nTheta; a++, row += width) {
    gapRow(gaps, row, rings, a * nR, sags, nR);
    gapRow(gaps, row + nR, zones, a * zoneCount, sags, zoneCount);
  }
  return gaps;
}

/**
 * Writes `count` gaps into `gaps` from `at`: the cornea's `depths` from `from`, less the lens's `sags` at the
 * same samples. A function of one row, so that the engine compiles it in the background after a few rows
 * rather than while the page waits.
 */
function gapRow(
  gaps: Float64Array,
  at: number,
  depths: Float64Array,
  from: number,
  sags: Float64Array,
  count: number,
): void {
  for (let k = 0; k < count; k++) gaps[at + k] = depths[from + k] - sags[at + k];
}

/** The smallest of the values that are numbers; infinite without one. */
function smallest(values: ArrayLike<number>): number {
  let least = Number.POSITIVE_INFINITY;
  for (let i = 0; i < values.length; i++) if (values[i] < least) least = values[i];
  return least;
}

/** For each row of the grid, how far 1 mm along it goes in the direction of the offset. */
function rowProjections(nTheta: number, { dx, dy }: Offset): Float64Array {
  const direction = Math.atan2(dy, dx);
  return Float64Array.from({ length: nTheta }, (_, a) => Math.cos((TURN * a) / nTheta - direction));
}

interface Contact {
  position: number;
  gap: number;
}

/** The lens seen from the side: the closest point of each slice across the direction of the offset. */
function closestPerSlice(
  gaps: Float64Array,
  radii: Float64Array,
  projections: Float64Array,
  rMax: number,
): Contact[] {
  const least = new Float64Array(LAST_BIN + 1).fill(Number.POSITIVE_INFINITY);
  const positions = new Float64Array(LAST_BIN + 1);
  for (let a = 0, i = 0; a < projections.length; a++) {
    for (let k = 0; k < radii.length; k++, i++) {
      const position = radii[k] * projections[a];
      const bin = Math.round(((position + rMax) / (2 * rMax)) * LAST_BIN);
      if (gaps[i] < least[bin]) {
        least[bin] = gaps[i];
        positions[bin] = position;
      }
    }
  }
  return [...least].flatMap((gap, bin) => (Number.isFinite(gap) ? [{ position: positions[bin], gap }] : []));
}

/** The tilt that lets the lens sink deepest. The depth is concave in the tilt, so thirds close in on it. */
function rockOn(contacts: readonly Contact[]) {
  const depthAt = (tilt: number) =>
    contacts.reduce((least, { gap, position }) => Math.min(least, gap - tilt * position), Infinity);
  let low = -MAX_TILT;
  let high = MAX_TILT;
  for (let round = 0; round < TILT_ROUNDS; round++) {
    const third = (high - low) / 3;
    if (depthAt(low + third) < depthAt(high - third)) low += third;
    else high -= third;
  }
  const tilt = (low + high) / 2;
  return { tilt, enfoncement: depthAt(tilt) };
}

const dropBy = (gap: number) => ({ tilt: 0, enfoncement: Number.isFinite(gap) ? gap : 0 });

const axisGaps = (lens: BackSurface, cornea: Sag, axes: readonly number[]) =>
  [...lens.axes, ...axes].flatMap((theta) =>
    lens.zoneRadii.map((r) => cornea(theta, r) - lens.sag(theta, r) + lens.tltCentre / 1000),
  );

function edgeMean(tlt: Float32Array, { nTheta, nR }: Grid): number {
  const ring = Array.from({ length: nTheta }, (_, a) => tlt[(a + 1) * nR - 1]).filter(Number.isFinite);
  return ring.reduce((sum, value) => sum + value, 0) / ring.length;
}

/**
 * Writes the thickness under the `count` rings of one row of the grid, in µm, from `at` of `tlt`: the row's
 * gaps from `from`, less the lens's sinking and its tilt's `slope` along the row. A function of one row, so
 * that the engine compiles it in the background after a few rows rather than while the page waits.
 */
function settledRow(
  tlt: Float32Array,
  at: number,
  gaps: Float64Array,
  from: number,
  radii: Float64Array,
  count: number,
  enfoncement: number,
  slope: number,
): void {
  for (let k = 0; k < count; k++) tlt[at + k] = (gaps[from + k] - enfoncement - slope * radii[k]) * 1000;
}

/** Lets a lens settle on a cornea, tilting it when it is off centre, and measures what is left between them. */
export function tear_layer_map(
  lens: BackSurface,
  cornea: Sag,
  { grid = { nTheta: 180, nR: 120 }, offset = CENTRED, axes = [] }: MapOptions = {},
): TltMap {
  const { nTheta, nR } = grid;
  const rMax = lens.diameter / 2;
  const samples = samplesOf(lens, grid);
  const { radii } = samples;
  const gaps = gapsOver(cornea, samples, offset);
  const projections = rowProjections(nTheta, offset);

  const settle = () => {
    if (decentration(offset) === 0)
      return dropBy(Math.min(smallest(gaps), smallest(axisGaps(lens, cornea, axes))));
    const contacts = closestPerSlice(gaps, radii, projections, rMax);
    return contacts.length > 2 ? rockOn(contacts) : dropBy(smallest(gaps));
  };
  const { tilt, enfoncement } = settle();

  const tlt = new Float32Array(nTheta * nR);
  for (let a = 0; a < nTheta; a++) {
    settledRow(tlt, a * nR, gaps, a * radii.length, radii, nR, enfoncement, tilt * projections[a]);
  }
  return { tlt, nTheta, nR, rMax, enfoncement, tilt, edgeTlt: edgeMean(tlt, grid), lens, cornea, offset };
}

/** Depth of the settled lens's back surface over a point of the eye (from the corneal centre); NaN beside the lens. */
export function settledSagAt(
  { lens, offset, rMax, enfoncement, tilt }: TltMap,
  x: number,
  y: number,
): number {
  const u = x - offset.dx;
  const v = y - offset.dy;
  if (Math.hypot(u, v) > rMax) return Number.NaN;
  const position = tilt === 0 ? 0 : (u * offset.dx + v * offset.dy) / decentration(offset);
  return sagAtPoint(lens.sag, u, v) - lens.tltCentre / 1000 + enfoncement + tilt * position;
}

/**
 * The thickness over a point of the eye (from the corneal centre), in µm; NaN beside the lens. The lens settles
 * on the points of its grid: between them, where it touches, the surfaces may cross by a fraction of a µm,
 * which is a touch, never a lens inside the cornea.
 */
export const tearLayerAt = (map: TltMap, x: number, y: number): number =>
  Math.max(0, (sagAtPoint(map.cornea, x, y) - settledSagAt(map, x, y)) * 1000);
