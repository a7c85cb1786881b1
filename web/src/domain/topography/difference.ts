import { roundHalfAway } from "@/domain/numbers";
import { fitOutline, type Pair } from "./circle-fit";
import { type CurvatureMode, convertTopography } from "./modes";
import { type Disc, type Points, TURN } from "./points";
import { gridCoverage, MIN_MERIDIANS, polarGrid, rememberGrid, resample } from "./polar-grid";
import { crossing, mean, steps } from "./statistics";

export interface TreatmentZone extends Disc {
  /** Distance of its centre from the corneal centre, mm. */
  decentration: number;
}

export interface TopographyDifference {
  /** `c` is the control's curvature minus the initial one, D. */
  points: Points;
  meridianNumber: number;
  ringNumber: number;
  /** Radius measured on both maps, mm. */
  coverage: number;
  /** Mean change within 1 mm of the centre, D. */
  centralChange: number | null;
  /** Where the change returns to zero. */
  zone: TreatmentZone | null;
  /** The strongest ring of change opposite to the centre's. */
  ring: { radius: number; value: number } | null;
}

interface Change {
  a: number;
  c: number;
  m: number;
  r: number;
  t: number;
}

const MERIDIANS = 128;
const RING_STEP = 0.1;
const CENTRAL_RADIUS = 1;

/** A change under this many dioptres is not told from noise. */
export const MIN_EFFECT = 0.5;

export const asTreatmentZone = (disc: Disc | null): TreatmentZone | null =>
  disc && { ...disc, decentration: Math.hypot(disc.center.x, disc.center.y) };

/**
 * Control minus initial, from the points as measured: they are converted to `mode` here. Null when
 * either map is too sparse or they do not overlap.
 */
export function topographyDifference(
  initial: Points,
  control: Points,
  mode: CurvatureMode = "axial",
): TopographyDifference | null {
  const grids = [initial, control].map((points) => polarGrid(convertTopography(points, mode).points));
  if (grids.some((grid) => grid.length < MIN_MERIDIANS)) return null;

  const coverage = Math.min(...grids.map(gridCoverage));
  const radii = steps(RING_STEP, coverage, RING_STEP).map((radius) => roundHalfAway(radius, 1));
  const [before, after] = grids.map((grid) => resample(grid, MERIDIANS, radii));
  const meridians = Array.from({ length: MERIDIANS }, (_, m) => {
    const t = roundHalfAway((m / MERIDIANS) * TURN, 5);
    return radii
      .map((a, ring): Change => {
        const cell = m * radii.length + ring;
        return { a, c: roundHalfAway(after[cell] - before[cell], 3), m, r: ring + 1, t };
      })
      .filter(({ c }) => !Number.isNaN(c));
  });
  const points = ([] as Change[]).concat(...meridians);
  if (points.length === 0) return null;
  // The analysis and the map of the difference read it on this grid.
  rememberGrid(points, { signed: true }, meridians);

  const centralChange = mean(points.filter(({ a }) => a <= CENTRAL_RADIUS).map(({ c }) => c));
  const sign = Math.sign(centralChange ?? 0);
  const treated = Math.abs(centralChange ?? 0) >= MIN_EFFECT;
  return {
    points,
    meridianNumber: MERIDIANS,
    ringNumber: radii.length + 1,
    coverage,
    centralChange,
    zone: treated ? asTreatmentZone(fitOutline(meridians.map((changes) => zoneEdge(changes, sign)))) : null,
    ring: oppositeRing(points, radii, sign),
  };
}

/** Where a meridian first leaves the sign of the central change. */
function zoneEdge(changes: readonly Change[], sign: number): Pair | null {
  const outside = changes.findIndex(({ c }, at) => at > 0 && c * sign <= 0 && changes[at - 1].c * sign > 0);
  if (outside < 0) return null;
  const [inner, outer] = [changes[outside - 1], changes[outside]];
  const radius = crossing(inner.a, inner.c, outer.a, outer.c);
  return [radius * Math.cos(outer.t), radius * Math.sin(outer.t)];
}

function oppositeRing(points: readonly Change[], radii: readonly number[], sign: number) {
  const changesByRing = radii.map((): number[] => []);
  for (const { r, c } of points) changesByRing[r - 1].push(c);
  const candidates = radii
    .map((radius, ring) => ({ radius, value: mean(changesByRing[ring]) ?? 0 }))
    .filter(({ radius, value }) => radius > CENTRAL_RADIUS && -sign * value >= MIN_EFFECT);
  return candidates.sort((a, b) => Math.abs(b.value) - Math.abs(a.value)).at(0) ?? null;
}
