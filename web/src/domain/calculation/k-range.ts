import {
  compute_first_lens,
  type ExpressMeasures,
  fromMm,
  type KeratoUnit,
  type LensOptions,
  MEASURE_FIELDS,
  type ParameterValues,
} from "../lens";
import { formatNumber, roundHalfAway } from "../numbers";

type Radius = "kFlat" | "kSteep";

/** A K that the model cannot be computed with. Radii in millimetres. */
export interface KOutOfRange {
  /** Both when only moving them together, at the same distance apart, gives a lens. */
  keys: readonly Radius[];
  /** The radii of the eye, in the order of `keys`. */
  values: readonly number[];
  /** The range of the first key that computes, the others following at the same distance. */
  min: number;
  max: number;
}

const { min: LOWEST, max: HIGHEST } = MEASURE_FIELDS.kFlat;
const COARSE = 0.05;
const USUAL_K = 7.8;
const FINE = 0.01;

type Computes = (shift: number) => boolean;

/** The run of shifts that computes and lies nearest to no shift, for a radius `from` kept within bounds. */
function computingRun(from: number, [lowest, highest]: readonly [number, number], computes: Computes) {
  const shifts: number[] = [];
  for (let at = Math.ceil(lowest / COARSE) * COARSE; at <= highest + 1e-9; at += COARSE)
    shifts.push(roundHalfAway(at - from, 2));
  const good = shifts.filter(computes);
  if (good.length === 0) return null;
  const nearest = good.reduce((best, shift) => (Math.abs(shift) < Math.abs(best) ? shift : best));
  const next = (shift: number, step: number) => roundHalfAway(shift + step, 2);
  let [low, high] = [nearest, nearest];
  while (good.includes(next(low, -COARSE))) low = next(low, -COARSE);
  while (good.includes(next(high, COARSE))) high = next(high, COARSE);
  // The edges to the hundredth, which is the step of a typed K.
  while (from + next(low, -FINE) >= lowest - 1e-9 && computes(next(low, -FINE))) low = next(low, -FINE);
  while (from + next(high, FINE) <= highest + 1e-9 && computes(next(high, FINE))) high = next(high, FINE);
  return { low, high };
}

/**
 * When the model gives no lens for these measures but would with another Kf, another Ks, or both moved
 * together, says which, and the range that computes. Null when the K are not what stands in the way.
 */
export function kOutOfRange(
  model: string,
  measures: ExpressMeasures,
  options: LensOptions = {},
  given: ParameterValues = {},
): KOutOfRange | null {
  const { kFlat, kSteep } = measures;
  if (kFlat === null || kSteep === null) return null;
  const radii: Record<Radius, number> = { kFlat, kSteep };
  const computes = (keys: readonly Radius[]) => (shift: number) => {
    const moved = Object.fromEntries(keys.map((key) => [key, roundHalfAway(radii[key] + shift, 2)]));
    return compute_first_lens(model, { ...measures, ...moved }, options, given).lens !== null;
  };
  if (computes([])(0)) return null;
  // When a usual cornea gives no lens either, something else stands in the way: no need to search.
  const usual = [
    computes(["kFlat", "kSteep"])(USUAL_K - kFlat),
    computes(["kFlat"])(Math.max(kSteep, USUAL_K) - kFlat),
    computes(["kSteep"])(Math.min(kFlat, USUAL_K) - kSteep),
  ];
  if (!usual.includes(true)) return null;
  // Kf alone stays at Ks or flatter, Ks alone at Kf or steeper: the other way round is no keratometry.
  const probes = [
    { keys: ["kFlat"], bounds: [Math.max(LOWEST, kSteep), HIGHEST] },
    { keys: ["kSteep"], bounds: [LOWEST, Math.min(HIGHEST, kFlat)] },
    { keys: ["kFlat", "kSteep"], bounds: [LOWEST + Math.max(0, kFlat - kSteep), HIGHEST] },
  ] as const;
  for (const { keys, bounds } of probes) {
    const first = radii[keys[0]];
    const run = computingRun(first, bounds, computes(keys));
    if (run && (run.low > 0 || run.high < 0)) {
      const [min, max] = [first + run.low, first + run.high].map((radius) => roundHalfAway(radius, 2));
      return { keys, values: keys.map((key) => radii[key]), min, max };
    }
  }
  return null;
}

function radiusText(radius: number, unit: KeratoUnit): string {
  return `${formatNumber(fromMm(radius, unit) ?? radius)} ${unit}`;
}

/** "Kf 10,60 mm : hors de ce que le calcul de ce modèle accepte (Kf de 4,55 mm à 9,95 mm).", in the fitter's unit. */
export function kOutOfRangeText({ keys, values, min, max }: KOutOfRange, unit: KeratoUnit): string {
  const labels = keys.map((key) => MEASURE_FIELDS[key].label);
  const typed = values.map((value, index) => `${labels[index]} ${radiusText(value, unit)}`).join(", ");
  // In dioptres the flattest radius is the smallest value.
  const [from, to] = unit === "D" ? [max, min] : [min, max];
  const range = `${labels[0]} de ${radiusText(from, unit)} à ${radiusText(to, unit)}`;
  const together = keys.length > 1 ? `, ${labels[1]} suivant au même écart` : "";
  return `${typed} : hors de ce que le calcul de ce modèle accepte (${range}${together}).`;
}
