import {
  addVectors,
  astigmatismVector,
  atCornea,
  type Refraction,
  toMinusCylinder,
  vectorCylinder,
} from "../lens";
import { roundHalfUp, toDegrees } from "../numbers";

export const toQuarter = (power: number): number => roundHalfUp(4 * power) / 4;

/**
 * From 1 to 180, whole degrees. An axis found by trigonometry that should be a half often comes a hair
 * below it; it is taken to the nanodegree first, so that it goes up as every half does.
 */
export const normalAxis = (axis: number): number =>
  ((roundHalfUp(roundHalfUp(axis, 9)) % 180) + 180) % 180 || 180;

/** Up to 4 D the vertex distance makes no difference worth ordering. */
const vertex = (power: number): number => (Math.abs(power) <= 4 ? power : toQuarter(atCornea(power)));

export const isZero = ({ sphere, cylinder }: Refraction): boolean => sphere === 0 && cylinder === 0;

/** With a cylinder of zero or less. The axis of a turned cylinder is made whole, as every axis here. */
export function minusCylinder(refraction: Refraction): Refraction {
  const minus = toMinusCylinder(refraction);
  return refraction.cylinder > 0 ? { ...minus, axis: normalAxis(minus.axis) } : minus;
}

const equivalent = ({ sphere, cylinder }: Refraction): number => sphere + cylinder / 2;

const spherical = (sphere: number): Refraction => ({ sphere: toQuarter(sphere), cylinder: 0, axis: 0 });

function atCornealPlane(overRef: Refraction): Refraction {
  const { sphere, cylinder, axis } = minusCylinder(overRef);
  return { sphere: vertex(sphere), cylinder: vertex(sphere + cylinder) - vertex(sphere), axis };
}

/** A spherical lens that takes up the over-refraction's spherical equivalent. */
export const sphericalPower = (power: number, overRef: Refraction): Refraction =>
  spherical(power + vertex(equivalent(overRef)));

/** A spherical lens with the over-refraction's cylinder on its front. */
export function frontToricPower(power: number, overRef: Refraction): Refraction {
  const { sphere, cylinder, axis } = atCornealPlane(overRef);
  return { sphere: toQuarter(power + sphere), cylinder: toQuarter(cylinder), axis };
}

/** A toric lens and its over-refraction, as crossed cylinders. */
export function combinedPower(worn: Refraction, overRef: Refraction): Refraction {
  const over = atCornealPlane(overRef);
  const sum = addVectors(
    astigmatismVector(worn.cylinder, worn.axis),
    astigmatismVector(over.cylinder, over.axis),
  );
  const meanPower = equivalent(worn) + equivalent(over);
  const cylinder = toQuarter(vectorCylinder(sum));
  if (cylinder === 0) return spherical(meanPower);
  const axis = normalAxis(toDegrees(Math.atan2(-sum.c45, -sum.c0)) / 2);
  return { sphere: toQuarter(meanPower - cylinder / 2), cylinder, axis };
}
