import { hundredths, isFiniteNumber } from "@/domain/numbers";
import { MEASURE_FIELDS } from "./measure-fields";
import {
  type ExpressMeasures,
  type Keratometry,
  k_order_problem,
  normalise_measures,
  type RawMeasures,
} from "./measures";

const PLATFORM_KEYS = [
  "kFlat",
  "kSteep",
  "keratometryAxis",
  "eccentricity",
  "steepEccentricity",
  "pupilDiameter",
] as const;

/** The keratometry as it is sent to a platform eye. */
export type PlatformKeratometry = Partial<Record<(typeof PLATFORM_KEYS)[number], number>>;

/** The measures that lie within their field's range. Empty when Ks is flatter than Kf. */
export function keratometryOf(raw: RawMeasures): PlatformKeratometry {
  const measures = normalise_measures(raw);
  const kept: PlatformKeratometry = {};
  if (k_order_problem(measures)) return kept;
  for (const key of PLATFORM_KEYS) {
    const { measure, min, max } = MEASURE_FIELDS[key];
    const value = measures[measure];
    if (value !== null && value >= min && value <= max) kept[key] = value;
  }
  return kept;
}

/**
 * What `keratometryOf` leaves out: all of it for a Ks flatter than Kf (`order`, the reason), else the first value
 * outside its field's range. Null when it leaves nothing out.
 */
export function keratometryLeftOut(
  raw: RawMeasures,
): { order: string } | { key: (typeof PLATFORM_KEYS)[number]; value: number } | null {
  const measures = normalise_measures(raw);
  const order = k_order_problem(measures);
  if (order) return { order };
  for (const key of PLATFORM_KEYS) {
    const { measure, min, max } = MEASURE_FIELDS[key];
    const value = measures[measure];
    if (value !== null && (value < min || value > max)) return { key, value };
  }
  return null;
}

/** `after` when one of its values reads otherwise than `before` to the hundredth, else null. */
export function changedKeratometry(
  before: PlatformKeratometry | null | undefined,
  after: PlatformKeratometry,
): PlatformKeratometry | null {
  const same = (a?: number, b?: number) =>
    isFiniteNumber(a) && isFiniteNumber(b)
      ? hundredths(a) === hundredths(b)
      : isFiniteNumber(a) === isFiniteNumber(b);
  return PLATFORM_KEYS.every((key) => same(before?.[key], after[key])) ? null : after;
}

type PreviewKey = Exclude<(typeof PLATFORM_KEYS)[number], "keratometryAxis"> | "kAxis" | "hvid";

/** The measures with their keratometry replaced by a topography's. */
export const measuresFromTopography = (
  preview: { readonly [Key in PreviewKey]?: number | null } | null | undefined,
  measures: RawMeasures,
  myopiaControl = false,
): ExpressMeasures =>
  normalise_measures({
    ...measures,
    kFlat: preview?.kFlat,
    kSteep: preview?.kSteep,
    keratometryAxis: preview?.kAxis,
    keratoAxis: null,
    eccentricity: preview?.eccentricity,
    steepEccentricity: preview?.steepEccentricity,
    pupilDiameter: preview?.pupilDiameter,
    hvid: preview?.hvid ?? measures?.hvid,
    myopiaControl,
  });

export function keratometryOfEye(eye: RawMeasures): Keratometry {
  const { kFlat, kSteep, keratoAxis, eccentricity, steepEccentricity } = normalise_measures(eye);
  return { kFlat, kSteep, keratoAxis, eccentricity, steepEccentricity };
}

/** As `keratometryOfEye`, the flat eccentricity standing in for a missing steep one. */
export function keratometrySubset(measures: RawMeasures): Keratometry {
  const keratometry = keratometryOfEye(measures);
  return { ...keratometry, steepEccentricity: keratometry.steepEccentricity ?? keratometry.eccentricity };
}

export const hasKeratometry = (measures: RawMeasures): boolean =>
  isFiniteNumber(measures?.kFlat) || isFiniteNumber(measures?.kSteep);

/** Km, in millimetres. Null unless both radii are known. */
export function meanK(measures: RawMeasures): number | null {
  const { kFlat, kSteep } = measures ?? {};
  return isFiniteNumber(kFlat) && isFiniteNumber(kSteep) ? (kFlat + kSteep) / 2 : null;
}
