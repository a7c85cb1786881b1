import { addVectors, astigmatismVector, type Refraction, round_to_step, vectorCylinder } from "@/domain/lens";
import { roundHalfAway, toDegrees } from "@/domain/numbers";
import type { OverRefraction } from "./control-entry";

/** Under this many dioptres a cylinder is the noise of sines and cosines, and has no axis. */
const NO_CYLINDER = 1e-9;

/**
 * The power of two lenses one behind the other, in minus form. The first is turned by `rotation` degrees
 * anticlockwise, and the axis of the result is the one to order for a lens that will turn as much.
 */
export function crossCylinders(first: Refraction, second: Refraction, rotation = 0): Refraction {
  const sum = addVectors(
    astigmatismVector(first.cylinder, first.axis + rotation),
    astigmatismVector(second.cylinder, second.axis),
  );
  const cylinder = vectorCylinder(sum);
  const onTheEye = cylinder > -NO_CYLINDER ? 180 : toDegrees(Math.atan2(-sum.c45, -sum.c0)) / 2;
  const axis = (((onTheEye - rotation) % 180) + 180) % 180;
  return {
    sphere: first.sphere + second.sphere + (first.cylinder + second.cylinder - cylinder) / 2,
    cylinder,
    axis: axis <= 0.5 ? axis + 180 : axis,
  };
}

/** The lens that cancels this one: crossing with it subtracts. */
export const opposite = ({ sphere, cylinder, axis }: Refraction): Refraction => ({
  sphere: -sphere,
  cylinder: -cylinder,
  axis,
});

export const asRefraction = ({ sphere, cyl, axis }: OverRefraction): Refraction => ({
  sphere,
  cylinder: cyl,
  axis,
});

/** The angle between two axes, 0 to 90 degrees. */
export function axisGap(a: number, b: number): number {
  const gap = Math.abs(a - b) % 180;
  return Math.min(gap, 180 - gap);
}

/** The axis to hand over as a change: none when it only renames the lens's own, as 180 does 0. */
export const newAxis = (axis: number | undefined, current: number | undefined): number | undefined =>
  axis !== undefined && current !== undefined && axisGap(axis, current) === 0 ? undefined : axis;

/** The nearest multiple of the step, halves away from zero, whatever noise the trigonometry has left. */
export const onStep = (value: number, step: number): number =>
  roundHalfAway(round_to_step(roundHalfAway(value, 6), step), 2);
