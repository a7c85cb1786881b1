import { abacusEntry, nearestOf } from "../../engine/abacus";
import { type EngineEye, irisDiameter, type Measurement, requireMeasurement } from "../../engine/eye";
import { OrvaneError } from "../../engine/orvane-error";
import type { Context, RuleSet } from "../../engine/rule";
import { atCornea, wrapAxis } from "../../measures/optics";
import { PARAM } from "../../record/lens-record";
import { quarter } from "../../record/rounding";
import { CYLINDER_AT_CORNEA, SPHERE_AT_CORNEA, VERTEX_RULES } from "../vertex-rules";
import type { SoftFamilyTable } from "./families";

const WEAKEST_CYLINDER = -0.75;

const need = (eye: EngineEye, key: Measurement, message: string) =>
  requireMeasurement(eye, key, message, 500);

/** A small cornea takes a flatter lens, a large one a steeper lens. */
function irisCorrection(eye: EngineEye): number {
  if (irisDiameter(eye) < 11) return 0.2;
  return irisDiameter(eye) <= 12.4 ? 0 : -0.2;
}

function baseCurve(
  { eye, value }: Context,
  { baseCurveAddend, baseCurves, groupName }: SoftFamilyTable,
): number {
  const kf = need(eye, "kParameter", "Missing KParameter for computations");
  const ks = need(eye, "steepKParameter", "We need SteepKParameter for computations");
  const addend =
    typeof baseCurveAddend === "number"
      ? baseCurveAddend
      : abacusEntry(baseCurveAddend, value(PARAM.totalDiameter));
  if (addend === undefined) {
    throw new OrvaneError(
      `No value to add to base curve was defined for this total diameter for this lens group ${groupName}`,
      501,
    );
  }
  return nearestOf(baseCurves, (kf + ks) / 2 + addend + irisCorrection(eye));
}

/** A lens without a cylinder takes the spherical equivalent. */
function sphere({ eye }: Context, toric: boolean): number {
  const spectacle = need(eye, "sphere", "missing sphere value");
  const vertexDistance = need(eye, "vertexDistance", "missing vertex distance value");
  const power = atCornea(spectacle, vertexDistance);
  if (toric) return quarter(power);
  const cylinder =
    atCornea(spectacle + need(eye, "cylinder", "missing cylinder value"), vertexDistance) - power;
  return quarter(power + quarter(power + cylinder - quarter(power)) / 2);
}

function cylinder({ value }: Context): number {
  const power = value(SPHERE_AT_CORNEA);
  return Math.min(quarter(power + value(CYLINDER_AT_CORNEA) - quarter(power)), WEAKEST_CYLINDER);
}

function addition({ eye }: Context, { additions }: SoftFamilyTable): number {
  const wanted = need(eye, "addition", "Missing Add parameter");
  const row = additions?.find(([limit]) => wanted < limit);
  if (!row) throw new OrvaneError("No Addition Available For this lens model", 501);
  return row[1];
}

export const softRules = (family: SoftFamilyTable, toric: boolean): RuleSet => ({
  ...VERTEX_RULES,
  [PARAM.totalDiameter]: {
    compute: ({ eye }) => family.fixedDiameter ?? nearestOf(family.totalDiameters, irisDiameter(eye) + 3),
  },
  [PARAM.baseCurve]: { dependsOn: [PARAM.totalDiameter], compute: (context) => baseCurve(context, family) },
  [PARAM.sphere]: { compute: (context) => sphere(context, toric) },
  [PARAM.cylinder]: {
    step: 0.25,
    dependsOn: [SPHERE_AT_CORNEA, CYLINDER_AT_CORNEA],
    compute: toric ? cylinder : () => 0,
  },
  [PARAM.cylinderAxis]: {
    // A cylinder typed without its axis ends here: the fitter reads why in French, as the rigid rules say it.
    compute: ({ eye }) => wrapAxis(requireMeasurement(eye, "refractionAxis", undefined, 500)),
  },
  [PARAM.addition]: { compute: (context) => addition(context, family) },
});
