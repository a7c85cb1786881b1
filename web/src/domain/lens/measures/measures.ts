import { asObject } from "@/domain/json";
import { finiteOrNull, formatNumber, isFiniteNumber, tellingDecimals } from "@/domain/numbers";

const PALPEBRAL_TONUSES = ["strong", "weak", "regular"] as const;
export type PalpebralTonus = (typeof PALPEBRAL_TONUSES)[number];

export const CONE_POSITIONS = ["centered", "decentered"] as const;
export type ConePosition = (typeof CONE_POSITIONS)[number];

/** Radii in millimetres, the flat meridian's axis in degrees. */
export interface Keratometry {
  kFlat: number | null;
  kSteep: number | null;
  keratoAxis: number | null;
  eccentricity: number | null;
  steepEccentricity: number | null;
}

/** Everything the calculators know about one eye. */
export interface ExpressMeasures extends Keratometry {
  hvid: number | null;
  pupilDiameter: number | null;
  sphere: number | null;
  cylinder: number | null;
  axis: number | null;
  addition: number | null;
  myopiaControl: boolean;
  distantVisionDominant: boolean;
  palpebralAperture: number | null;
  upperEyelidPosition: number | null;
  lowerEyelidPosition: number | null;
  palpebralTonus: PalpebralTonus | null;
  conePosition: ConePosition | null;
}

/** Measures before normalisation: an eye object, a form's values, or `ExpressMeasures` themselves. */
export type RawMeasures =
  { readonly [Key in keyof ExpressMeasures | "keratometryAxis"]?: unknown } | null | undefined;

/** Keeps finite numbers and known words; everything else is null or false. Idempotent. */
export function normalise_measures(measures: RawMeasures): ExpressMeasures {
  const raw = asObject(measures);
  return {
    kFlat: finiteOrNull(raw.kFlat),
    kSteep: finiteOrNull(raw.kSteep),
    keratoAxis: finiteOrNull(raw.keratometryAxis) ?? finiteOrNull(raw.keratoAxis),
    eccentricity: finiteOrNull(raw.eccentricity),
    steepEccentricity: finiteOrNull(raw.steepEccentricity),
    hvid: finiteOrNull(raw.hvid),
    pupilDiameter: finiteOrNull(raw.pupilDiameter),
    sphere: finiteOrNull(raw.sphere),
    cylinder: finiteOrNull(raw.cylinder),
    axis: finiteOrNull(raw.axis),
    addition: finiteOrNull(raw.addition),
    myopiaControl: raw.myopiaControl === true,
    distantVisionDominant: raw.distantVisionDominant === true,
    palpebralAperture: finiteOrNull(raw.palpebralAperture),
    upperEyelidPosition: finiteOrNull(raw.upperEyelidPosition),
    lowerEyelidPosition: finiteOrNull(raw.lowerEyelidPosition),
    palpebralTonus: PALPEBRAL_TONUSES.find((tonus) => tonus === raw.palpebralTonus) ?? null,
    conePosition: CONE_POSITIONS.find((position) => position === raw.conePosition) ?? null,
  };
}

/** The text to show when Ks is flatter than Kf, else null. */
export function k_order_problem(measures: RawMeasures): string | null {
  const { kFlat, kSteep } = measures ?? {};
  if (!isFiniteNumber(kFlat) || !isFiniteNumber(kSteep) || kSteep <= kFlat + 1e-9) return null;
  const decimals = tellingDecimals(kSteep, kFlat, 2);
  return (
    `Ks (${formatNumber(kSteep, decimals)}) doit être inférieur ou égal à Kf (${formatNumber(kFlat, decimals)}) : ` +
    "en mm, le méridien serré est le plus cambré."
  );
}
