import {
  calculable_model,
  compute_first_lens,
  type ExpressMeasures,
  fromMm,
  type KeratoUnit,
  type LensOptions,
  MEASURE_FIELDS,
  type ParameterValues,
} from "../lens";
import { formatNumber, outsideText, roundHalfAway } from "../numbers";

type Radius = "kFlat" | "kSteep";
type Eccentricity = "eccentricity" | "steepEccentricity";
type Searched = Radius | Eccentricity;

/** A measure that the model cannot be computed with: a K (radii in millimetres) or an eccentricity. */
export interface OutOfRange {
  /** Both when only moving them together, at the same distance apart, gives a lens. */
  keys: readonly Searched[];
  /** The measures of the eye, in the order of `keys`. */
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
type Probe = { keys: readonly Searched[]; bounds: readonly [number, number] };

/** How the measures are tried with a key or two moved, and searched for the range that computes. */
function searcher(model: string, measures: ExpressMeasures, options: LensOptions, given: ParameterValues) {
  const values = (keys: readonly Searched[]) => keys.map((key) => measures[key] ?? 0);
  const computes = (keys: readonly Searched[]) => (shift: number) => {
    const moved = Object.fromEntries(
      keys.map((key) => [key, roundHalfAway((measures[key] ?? 0) + shift, 2)]),
    );
    return compute_first_lens(model, { ...measures, ...moved }, options, given).lens !== null;
  };
  function search(probes: readonly Probe[]): OutOfRange | null {
    for (const { keys, bounds } of probes) {
      const [first] = values(keys);
      const run = computingRun(first, bounds, computes(keys));
      if (run && (run.low > 0 || run.high < 0)) {
        const [min, max] = [first + run.low, first + run.high].map((value) => roundHalfAway(value, 2));
        return { keys, values: values(keys), min, max };
      }
    }
    return null;
  }
  return { computes, search };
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
): OutOfRange | null {
  const { kFlat, kSteep } = measures;
  if (kFlat === null || kSteep === null) return null;
  const { computes, search } = searcher(model, measures, options, given);
  if (computes([])(0)) return null;
  // When a usual cornea gives no lens either, something else stands in the way: no need to search.
  const usual = [
    computes(["kFlat", "kSteep"])(USUAL_K - kFlat),
    computes(["kFlat"])(Math.max(kSteep, USUAL_K) - kFlat),
    computes(["kSteep"])(Math.min(kFlat, USUAL_K) - kSteep),
  ];
  if (!usual.includes(true)) return null;
  // Kf alone stays at Ks or flatter, Ks alone at Kf or steeper: the other way round is no keratometry.
  return search([
    { keys: ["kFlat"], bounds: [Math.max(LOWEST, kSteep), HIGHEST] },
    { keys: ["kSteep"], bounds: [LOWEST, Math.min(HIGHEST, kFlat)] },
    { keys: ["kFlat", "kSteep"], bounds: [LOWEST + Math.max(0, kFlat - kSteep), HIGHEST] },
  ]);
}

/** An ortho-K lens is fitted on an ellipse: a negative eccentricity blocks its order, and at 1 (a parabola) and
 * beyond its rules find no cornea, or a hyperbola's. */
const ORTHOK_ECCENTRICITY = { min: 0, max: 0.99 } as const;

/** The eccentricities that a model is computed with, the same for every eye. */
export function eccentricityRange(model: string): { min: number; max: number } {
  if (calculable_model(model)?.family === "orthok") return ORTHOK_ECCENTRICITY;
  const { min, max } = MEASURE_FIELDS.eccentricity;
  return { min, max };
}

/** The first eccentricity of the eye outside the model's range, with that range. Null when both lie within it. */
export function eccentricityOutOfRange(model: string, measures: ExpressMeasures): OutOfRange | null {
  const { min, max } = eccentricityRange(model);
  for (const key of ["eccentricity", "steepEccentricity"] as const) {
    const value = measures[key];
    if (value !== null && (value < min || value > max)) return { keys: [key], values: [value], min, max };
  }
  return null;
}

const isRadius = (key: Searched): key is Radius => key === "kFlat" || key === "kSteep";

/**
 * "Kf 10,60 mm : hors de ce que le calcul de ce modèle accepte (Kf de 4,55 mm à 9,95 mm).", K in the
 * fitter's unit. `as` names one field that holds all the keys, as the phone has one eccentricity.
 */
export function outOfRangeText(
  { keys, values, min, max }: OutOfRange,
  unit: KeratoUnit,
  as?: string,
): string {
  const radii = isRadius(keys[0]);
  const inUnit = (value: number) => (radii ? (fromMm(value, unit) ?? value) : value);
  const withUnit = (text: string) => (radii ? `${text} ${unit}` : text);
  const valueText = (value: number) => withUnit(formatNumber(inUnit(value)));
  // In dioptres the flattest radius is the smallest value.
  const [from, to] = radii && unit === "D" ? [max, min] : [min, max];
  // The first value is the one outside the range: it never reads as the end it has passed (e 0,992, not 0,99).
  const beyond = (value: number) =>
    withUnit(outsideText(inUnit(value), { min: inUnit(from), max: inUnit(to) }, 2));
  const shown = as ? [keys[0]] : keys;
  const labels = shown.map((key) => as ?? MEASURE_FIELDS[key].label);
  const typed = shown
    .map((_, index) => `${labels[index]} ${(index === 0 ? beyond : valueText)(values[index] ?? 0)}`)
    .join(", ");
  const range = `${labels[0]} de ${valueText(from)} à ${valueText(to)}`;
  const together = shown.length > 1 ? `, ${labels[1]} suivant au même écart` : "";
  return `${typed} : hors de ce que le calcul de ce modèle accepte (${range}${together}).`;
}
