import { cornealCylinder, type Refraction, radiusForCylinder } from "@/domain/lens";
import { hundredths, roundHalfAway } from "@/domain/numbers";
import { differs } from "../changes";
import type { OverRefraction } from "../control-entry";
import { asRefraction, axisGap, crossCylinders, onStep, opposite } from "../crossed-cylinders";
import { hasToricBack, hasToricFront, type PowerCategory } from "./categories";

export interface PowerLens extends Refraction {
  diameter: number;
  r0: number;
  steepR0: number;
  addition: number;
}

export interface PowerInput {
  lens: PowerLens;
  keratoAxis: number;
  /** Of the lens's material. */
  index: number;
  category: PowerCategory;
  overRefraction: OverRefraction;
  /** Degrees anticlockwise, as the examiner sees the marks. */
  rotation: number;
}

/** The lens to order. Without a cylinder its axis is 0. */
export interface PowerResult extends Refraction {
  steepR0: number;
  addition: number;
  category: PowerCategory;
  /** The steep radius that would take up the whole cylinder. */
  recalculatedSteepR0: number;
  /** What the back surface to order leaves uncorrected. */
  resulting: Refraction;
}

/** The least cylinder and the least addition worth making, D. */
const WORTH_MAKING = 0.63;
/** The least r0 − r'0 of a back toric lens, mm. */
const MIN_TORICITY = 0.15;

// Only the noise of sines and cosines is rounded away: a cylinder of 0.625 is less than 0.63.
const worthMaking = (power: number) => roundHalfAway(power, 6) >= WORTH_MAKING;

/**
 * A lens that carries a front cylinder keeps what it needs of one, turned or not; the least cylinder worth
 * making only decides whether to add one to a lens that has none.
 */
const needsFrontCylinder = (lens: PowerLens, residual: Refraction): boolean =>
  hundredths(lens.cylinder) !== 0 ? onStep(residual.cylinder, 0.25) !== 0 : worthMaking(-residual.cylinder);

export const tooLittleToricity = (difference: number): boolean => hundredths(difference) < MIN_TORICITY;

const backSurface = ({ lens, index, keratoAxis }: PowerInput, steepR0: number): Refraction => ({
  sphere: 0,
  cylinder: cornealCylinder(lens.r0, steepR0, index),
  axis: keratoAxis,
});

/** The power, in air, that the wearer needs of the next lens: this one's two surfaces and the over-refraction. */
function neededPower(input: PowerInput): Refraction {
  const { lens, category, overRefraction, rotation } = input;
  const worn = crossCylinders(backSurface(input, hasToricBack(category) ? lens.steepR0 : lens.r0), lens);
  return crossCylinders(worn, asRefraction(overRefraction), rotation);
}

function resultingCategory(toricBack: boolean, toricFront: boolean, addition: number): PowerCategory {
  const vision = worthMaking(addition) ? "M" : "U";
  if (toricBack) return toricFront ? `${vision}BITO` : `${vision}TI`;
  return toricFront ? `${vision}TE` : `${vision}S`;
}

function steepRadiusToOrder(
  { lens, category, keratoAxis, overRefraction }: PowerInput,
  recalculated: number,
) {
  if (!hasToricBack(category)) return lens.r0;
  if (hasToricFront(category)) return lens.steepR0;
  const gap = Math.abs(keratoAxis - overRefraction.axis);
  const onMeridian = gap < 15 || gap > 165 || Math.abs(gap - 90) < 15;
  return onMeridian && !tooLittleToricity(Math.abs(recalculated - lens.r0)) ? recalculated : lens.steepR0;
}

/** The power and steep base curve to order, from an over-refraction on a rigid lens that may have turned. */
export function calculatePower(input: PowerInput): PowerResult {
  const { lens, keratoAxis, category, overRefraction } = input;
  const needed = neededPower(input);
  const leftBy = (steepR0: number) => crossCylinders(needed, opposite(backSurface(input, steepR0)));
  const absorbing = onStep(radiusForCylinder(lens.r0, needed.cylinder, input.index), 0.05);

  // A front toric lens keeps its back surface, so none of its cylinder may be counted as moved there.
  const neededGap = hundredths(Math.abs(keratoAxis - needed.axis));
  const idealSteepR0 =
    (neededGap < 8 || neededGap > 170) && !hasToricFront(category) ? absorbing : lens.steepR0;

  const measuredGap = Math.abs(keratoAxis - overRefraction.axis);
  const onMeridian = measuredGap < 15 || measuredGap > 164 || Math.abs(measuredGap - 90) < 15;
  // A steep radius at K takes a cylinder along K: an over-refraction across K that outweighs the lens's toricity
  // turns the cylinder needed across K, where a steeper radius would add to it.
  const alongK = hundredths(needed.cylinder) === 0 || axisGap(needed.axis, keratoAxis) < 45;
  const recalculatedSteepR0 = hasToricBack(category) && onMeridian && alongK ? absorbing : lens.steepR0;
  const steepR0 = steepRadiusToOrder(input, recalculatedSteepR0);

  // The category names the lens that would suit; what is ordered is worked out on the back surface ordered,
  // which is not that one when the over-refraction's axis keeps the steep radius, or moves it alone.
  const ordered = leftBy(steepR0);
  const residualCylinder = onStep(ordered.cylinder, 0.25);
  const cylinder =
    needsFrontCylinder(lens, ordered) && !differs(steepR0, lens.steepR0) ? residualCylinder : 0;
  const addition = hundredths(lens.addition + overRefraction.add);
  return {
    steepR0,
    sphere: onStep(ordered.sphere, 0.25),
    cylinder,
    axis: cylinder === 0 ? 0 : onStep(ordered.axis, 5),
    addition,
    category: resultingCategory(
      differs(idealSteepR0, lens.r0),
      needsFrontCylinder(lens, leftBy(idealSteepR0)),
      addition,
    ),
    recalculatedSteepR0,
    resulting: ordered,
  };
}

/** Whether the over-refraction is other than the one that turning this lens's cylinder would cause. */
export function isRotationIncoherent({ lens, category, rotation, overRefraction }: PowerInput): boolean {
  if (!hasToricFront(category) || lens.cylinder === 0 || rotation === 0) return false;
  const front = { sphere: 0, cylinder: lens.cylinder, axis: lens.axis };
  const induced = crossCylinders(front, opposite(front), rotation);
  return roundHalfAway(crossCylinders(induced, asRefraction(overRefraction)).cylinder, 6) < -0.5;
}
