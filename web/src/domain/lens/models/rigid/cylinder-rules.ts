// The cylinder ground on the front of a rigid lens: what neither the tear lens nor a toric back corrects.
import { toDegrees } from "@/domain/numbers";
import { materialIndex } from "../../catalogue/rigid-materials";
import { type EngineEye, requireMeasurement } from "../../engine/eye";
import { type Context, intermediate, type RuleSet } from "../../engine/rule";
import {
  addVectors,
  astigmatismVector,
  KERATOMETRIC_REFRACTIVE_INDEX,
  residualVector,
  TEAR_INDEX,
  vectorAxis,
  vectorCylinder,
  wrapAxis,
} from "../../measures/optics";
import { PARAM } from "../../record/lens-record";
import { nearly_equal } from "../../record/rounding";
import { CYLINDER_AT_CORNEA, SPHERE_AT_CORNEA } from "../vertex-rules";

const INDUCED = intermediate("cylint");
const RESIDUAL = intermediate("cylext");
const RESIDUAL_AXIS = intermediate("axeext");

/** The cylinder of a surface against air, from the difference of its curvatures. */
const surfaceCylinder = (index: number, curvatureGap: number) => (index - 1) * 1000 * curvatureGap;

const cornealCurvatureGap = (eye: EngineEye) =>
  1 / requireMeasurement(eye, "kParameter") - 1 / requireMeasurement(eye, "steepKParameter");

function inducedCylinder({ eye, lens, value }: Context, toric: boolean): number {
  const cornea = cornealCurvatureGap(eye);
  const back = 1 / value(PARAM.baseCurve) - 1 / value(toric ? PARAM.steepBaseCurve : PARAM.baseCurve);
  return -(
    surfaceCylinder(KERATOMETRIC_REFRACTIVE_INDEX, cornea) -
    surfaceCylinder(TEAR_INDEX, cornea) +
    surfaceCylinder(TEAR_INDEX, back) -
    surfaceCylinder(materialIndex(lens.material), back)
  );
}

const residual = ({ eye, value }: Context) =>
  residualVector(
    { cylinder: value(CYLINDER_AT_CORNEA), axis: requireMeasurement(eye, "refractionAxis") },
    {
      axis: requireMeasurement(eye, "keratometryAxis"),
      cylinder: surfaceCylinder(KERATOMETRIC_REFRACTIVE_INDEX, cornealCurvatureGap(eye)),
    },
  );

const frontVector = ({ eye, value }: Context) =>
  addVectors(
    astigmatismVector(value(INDUCED), requireMeasurement(eye, "keratometryAxis")),
    astigmatismVector(value(RESIDUAL), 90 + value(RESIDUAL_AXIS)),
  );

/** Taken from the vector alone: a cylinder set by the fitter is not its length, and would turn the axis. */
function frontAxis(context: Context): number {
  const { c0, c45 } = frontVector(context);
  const rise = vectorCylinder({ c0, c45 }) - c0;
  if (nearly_equal(c45, 0)) return nearly_equal(rise, 0) ? 90 : 180;
  return wrapAxis(toDegrees(Math.atan(rise / c45)) + 90);
}

export const cylinderRules = (toric: boolean): RuleSet => ({
  [INDUCED]: {
    dependsOn: toric ? [PARAM.baseCurve, PARAM.steepBaseCurve] : [PARAM.baseCurve],
    compute: (context) => inducedCylinder(context, toric),
  },
  [RESIDUAL]: { dependsOn: [CYLINDER_AT_CORNEA], compute: (context) => vectorCylinder(residual(context)) },
  [RESIDUAL_AXIS]: {
    dependsOn: [CYLINDER_AT_CORNEA, RESIDUAL],
    compute: (context) => vectorAxis(residual(context)),
  },
  [PARAM.cylinder]: {
    step: 0.25,
    dependsOn: [SPHERE_AT_CORNEA, CYLINDER_AT_CORNEA, INDUCED, RESIDUAL, RESIDUAL_AXIS],
    compute: (context) => vectorCylinder(frontVector(context)),
  },
  [PARAM.cylinderAxis]: {
    step: 5,
    dependsOn: [PARAM.cylinder, INDUCED, RESIDUAL, RESIDUAL_AXIS],
    compute: frontAxis,
  },
});
