import { KERATOMETRIC_INDEX } from "@/domain/keratometry";
import { formatNumber, isFiniteNumber } from "@/domain/numbers";
import { round_to_decimals } from "../record/rounding";
import { MEASURE_FIELDS } from "./measure-fields";

/** How corneal radii are shown. They are always stored in millimetres. */
export type KeratoUnit = "mm" | "D";

type Maybe = number | null | undefined;

const isPositive = (value: Maybe): value is number => isFiniteNumber(value) && value > 0;

export const dioptres = (radius: Maybe): number | null =>
  isPositive(radius) ? KERATOMETRIC_INDEX / radius : null;

/** The radius to store for a value typed in the unit. */
export function toMm(value: Maybe, unit: KeratoUnit): number | null {
  if (!isPositive(value)) return null;
  return unit === "D" ? round_to_decimals(KERATOMETRIC_INDEX / value, 2) : value;
}

export function fromMm(radius: Maybe, unit: KeratoUnit): number | null {
  if (!isPositive(radius)) return null;
  return unit === "D" ? dioptres(radius) : radius;
}

/** A radius as it is shown and typed in the unit: dioptres to the hundredth. */
export function radiusInUnit(radius: Maybe, unit: KeratoUnit): number | null {
  const value = fromMm(radius, unit);
  return value !== null && unit === "D" ? round_to_decimals(value, 2) : value;
}

/**
 * The radii that Kf and Ks accept, in the unit and as shown, smallest first. In dioptres the bounds are
 * rounded as the values are: 337.5 / 11 mm is 30.6818 D, and 30.68 D, typed or stepped to, is 11.00 mm.
 */
export function radiusRange(unit: KeratoUnit): { min: number; max: number } {
  const { min, max } = MEASURE_FIELDS.kFlat;
  const [a, b] = [min, max].map((radius) => radiusInUnit(radius, unit) ?? radius);
  return { min: Math.min(a, b), max: Math.max(a, b) };
}

/** The radius in the unit that is not chosen, as in "42,19 D". Empty without a radius. */
export function otherUnitText(radius: Maybe, unit: KeratoUnit): string {
  const other = unit === "D" ? "mm" : "D";
  const value = fromMm(radius, other);
  return value === null ? "" : `${formatNumber(value)} ${other}`;
}
