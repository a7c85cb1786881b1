import { formatNumber, isFiniteNumber } from "@/domain/numbers";
import { round_to_decimals } from "../record/rounding";

/** How corneal radii are shown. They are always stored in millimetres. */
export type KeratoUnit = "mm" | "D";

/** Dioptres times millimetres. */
const KERATOMETRIC_CONSTANT = 337.5;

type Maybe = number | null | undefined;

const isPositive = (value: Maybe): value is number => isFiniteNumber(value) && value > 0;

export const dioptres = (radius: Maybe): number | null =>
  isPositive(radius) ? KERATOMETRIC_CONSTANT / radius : null;

/** The radius to store for a value typed in the unit. */
export function toMm(value: Maybe, unit: KeratoUnit): number | null {
  if (!isPositive(value)) return null;
  return unit === "D" ? round_to_decimals(KERATOMETRIC_CONSTANT / value, 2) : value;
}

export function fromMm(radius: Maybe, unit: KeratoUnit): number | null {
  if (!isPositive(radius)) return null;
  return unit === "D" ? dioptres(radius) : radius;
}

/** The radius in the unit that is not chosen, as in "42,19 D". Empty without a radius. */
export function otherUnitText(radius: Maybe, unit: KeratoUnit): string {
  const other = unit === "D" ? "mm" : "D";
  const value = fromMm(radius, other);
  return value === null ? "" : `${formatNumber(value)} ${other}`;
}
