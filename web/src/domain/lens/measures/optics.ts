import { KERATOMETRIC_INDEX } from "@/domain/keratometry";
import { toDegrees } from "@/domain/numbers";

export const TEAR_INDEX = 1.336;
/** The refractive index a keratometer reads the cornea with: the one behind `KERATOMETRIC_INDEX`. */
export const KERATOMETRIC_REFRACTIVE_INDEX = 1 + KERATOMETRIC_INDEX / 1000;

/** Millimetres from the spectacle plane to the cornea. */
export const VERTEX_DISTANCE = 12;

/** A spectacle power brought to the corneal plane. */
export const atCornea = (power: number, vertexDistance = VERTEX_DISTANCE): number =>
  power / (1 - (power * vertexDistance) / 1000);

export const cylinderAtCornea = (
  sphere: number,
  cylinder: number,
  vertexDistance = VERTEX_DISTANCE,
): number => atCornea(sphere + cylinder, vertexDistance) - atCornea(sphere, vertexDistance);

/** The cylinder of the cornea's front surface, in minus form. */
export const cornealCylinder = (
  kFlat: number,
  kSteep: number,
  index = KERATOMETRIC_REFRACTIVE_INDEX,
): number => ((index - 1) * 1000) / kFlat - ((index - 1) * 1000) / kSteep;

/** The radius of the surface that has `cylinder` dioptres less power than one of the given radius. */
export const radiusForCylinder = (radius: number, cylinder: number, index: number): number =>
  (1000 * (index - 1)) / (((index - 1) * 1000) / radius - cylinder);

/** A cylinder as a vector at twice its axis, the form in which cylinders add up. */
interface AstigmatismVector {
  c0: number;
  c45: number;
}

export function astigmatismVector(cylinder: number, axis: number): AstigmatismVector {
  const angle = (axis * Math.PI) / 90;
  return { c0: cylinder * Math.cos(angle), c45: cylinder * Math.sin(angle) };
}

export const addVectors = (a: AstigmatismVector, b: AstigmatismVector): AstigmatismVector => ({
  c0: a.c0 + b.c0,
  c45: a.c45 + b.c45,
});

/** What is left of the refraction's cylinder once the cornea's is taken away. An axis of 0 reads as 180. */
export const residualVector = (
  refraction: { cylinder: number; axis: number },
  cornea: { cylinder: number; axis: number },
): AstigmatismVector =>
  addVectors(
    astigmatismVector(refraction.cylinder, refraction.axis || 180),
    astigmatismVector(-cornea.cylinder, cornea.axis || 180),
  );

/** The vector's cylinder, in minus form. */
export const vectorCylinder = ({ c0, c45 }: AstigmatismVector): number => -Math.sqrt(c0 * c0 + c45 * c45);

/** The axis of the vector's minus cylinder, above 0 and up to 180. NaN when the vector gives none. */
export function vectorAxis(vector: AstigmatismVector): number {
  const axis = toDegrees(Math.atan((vectorCylinder(vector) - vector.c0) / vector.c45));
  return axis <= 0 ? axis + 180 : axis;
}

/** Brings an axis that is at most one half-turn out back into 0 to 180. */
export function wrapAxis(axis: number): number {
  if (axis < 0) return axis + 180;
  return axis > 180 ? axis - 180 : axis;
}

export interface Refraction {
  sphere: number;
  cylinder: number;
  axis: number;
}

/** The same refraction with a cylinder of zero or less, which every lens rule assumes. */
export function toMinusCylinder({ sphere, cylinder, axis }: Refraction): Refraction {
  if (cylinder <= 0) return { sphere, cylinder, axis };
  return { sphere: sphere + cylinder, cylinder: -cylinder, axis: wrapAxis(axis + 90) };
}

/** As `toMinusCylinder`, for measures in which a missing value counts as 0. */
export const minusFormRefraction = (measures: Partial<Record<keyof Refraction, number | null>>): Refraction =>
  toMinusCylinder({
    sphere: measures.sphere ?? 0,
    cylinder: measures.cylinder ?? 0,
    axis: measures.axis ?? 0,
  });
