import { isFiniteNumber } from "../numbers";
import type { Indication } from "./labels";
import { type Diameter, isLarge, type Shape } from "./lens";

/** Up to this visible iris diameter an eye takes the smaller pair of diameters. */
const SMALL_IRIS = 11.7;

const OBLATE_INDICATIONS: readonly Indication[] = ["postGraft", "postRefractive", "marginalDegeneration"];

const SET_NUMBERS: Record<Diameter, Record<Shape, number>> = {
  14.8: { prolate: 3, oblate: 3 },
  15.4: { prolate: 11, oblate: 11 },
  16: { prolate: 2, oblate: 14 },
  17: { prolate: 9, oblate: 21 },
};

export function suggestedDiameters(hvid: unknown): { main: Diameter; alternative: Diameter } | null {
  if (!isFiniteNumber(hvid) || hvid <= 0) return null;
  return hvid <= SMALL_IRIS ? { main: 16, alternative: 14.8 } : { main: 17, alternative: 15.4 };
}

const shapeFor = (indication: Indication | null, diameter: Diameter): Shape =>
  isLarge(diameter) && indication && OBLATE_INDICATIONS.includes(indication) ? "oblate" : "prolate";

const reference = (diameter: Diameter, shape: Shape, box: "Z" | "ZT") =>
  `${diameter.toFixed(1)} ${box}${SET_NUMBERS[diameter][shape]}`;

/** The spherical lens of the trial set to put on for a diameter. */
export function trialFor(indication: Indication | null, diameter: Diameter) {
  const shape = shapeFor(indication, diameter);
  return { diameter, shape, ref: reference(diameter, shape, "Z") };
}

/** The same lens in the toric box, which the small diameters lack. */
export const toricReference = (diameter: Diameter, shape: Shape): string | null =>
  isLarge(diameter) ? reference(diameter, shape, "ZT") : null;
