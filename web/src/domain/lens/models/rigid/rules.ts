import { clamp, hundredths } from "@/domain/numbers";
import { materialIndex } from "../../catalogue/rigid-materials";
import { type Abacus, firstAtLeast } from "../../engine/abacus";
import { type EngineEye, requireMeasurement } from "../../engine/eye";
import { type Context, fitterRules, NO_VALUE, type RuleSet } from "../../engine/rule";
import { atCornea, cylinderAtCornea, radiusForCylinder } from "../../measures/optics";
import { PARAM } from "../../record/lens-record";
import { nearly_equal } from "../../record/rounding";
import { VERTEX_RULES } from "../vertex-rules";
import { baseCurveAdjustment } from "./base-curve-adjustment";
import { biometricDiameter, diameterByEyelid } from "./biometry";
import { cylinderRules } from "./cylinder-rules";

const DEFAULT_DIAMETER = { torvek: 9.6, nerio: 10.2, nerio_ds: 9.5, solance_prog: 9, solance_prog_as: 9.8 };

export type RigidFamily = keyof typeof DEFAULT_DIAMETER;

const TORVEK_ADDITIONS: Record<"myopic" | "hyperopic", Abacus> = {
  myopic: [
    [1.5, 1.5],
    [2, 2],
    [2.5, 2.5],
  ],
  hyperopic: [
    [1.75, 1.5],
    [2.25, 2],
    [2.75, 2.5],
  ],
};

/** The near segment's share of the intermediate height, by `segmentsHeightDistribution`. */
const NEAR_SEGMENT_SHARES = [0.5, 0.75, 0.25];

const FITTER_RULES = fitterRules([
  PARAM.peripheralRadiusEccentricity1,
  PARAM.peripheralRadiusEccentricity2,
  PARAM.steepPeripheralRadiusEccentricity1,
  PARAM.backOpticalZoneDiameter,
  PARAM.zoneDiameter1,
  PARAM.zoneDiameter2,
  PARAM.cornealEccentricity,
  PARAM.edgeClearance,
  PARAM.edgeClearanceAt0,
  PARAM.edgeClearanceAt90,
  PARAM.complementaryTearLayerThicknessAtFifthRadiusEnd,
  PARAM.peripheralRadius1,
  PARAM.peripheralRadius2,
  PARAM.peripheralRadius3,
  PARAM.steepPeripheralRadius1,
  PARAM.steepPeripheralRadius2,
  PARAM.steepPeripheralRadius3,
  PARAM.intermediateVisionSegmentHeight,
  PARAM.segmentsHeightDistribution,
]);

const missing = (what: string) => `missing ${what} to compute first intention`;

const corneaOf = (eye: EngineEye) => ({
  kf: requireMeasurement(eye, "kParameter", missing("KParameter/SteepKParameter")),
  ks: requireMeasurement(eye, "steepKParameter", missing("KParameter/SteepKParameter")),
});

function totalDiameter({ eye, lens }: Context, family: RigidFamily): number {
  if (family !== "solance_prog") return DEFAULT_DIAMETER[family];
  const measured = lens.preferences?.solanceProgressiveBiometry
    ? biometricDiameter(eye)
    : diameterByEyelid(eye);
  return (measured ?? DEFAULT_DIAMETER[family]) - (eye.palpebralTonus === "palpebral_tonus:strong" ? 0.5 : 0);
}

function baseCurve({ eye, lens, value }: Context, family: RigidFamily, toric: boolean): number {
  const { kf, ks } = corneaOf(eye);
  const onFlatMeridian = family === "nerio" || (toric && (family === "torvek" || family === "solance_prog"));
  const start = onFlatMeridian ? kf : (kf + ks) / 2;
  if (family === "torvek" && !toric) return start + (hundredths(kf - ks) < 0.3 ? -0.1 : 0);
  return start + baseCurveAdjustment(lens.modelId ?? "", value(PARAM.totalDiameter));
}

/** The steep radius that corrects the cylinder, unless it would grip the cornea's steep meridian. */
function steepBaseCurve({ eye, lens, value }: Context): number {
  const { kf, ks } = corneaOf(eye);
  const cylinder = cylinderAtCornea(
    requireMeasurement(eye, "sphere", missing("Sphere")),
    requireMeasurement(eye, "cylinder", missing("Cylinder")),
    requireMeasurement(eye, "vertexDistance", missing("VertexDistance")),
  );
  const index = materialIndex(lens.material);
  const r0 = value(PARAM.baseCurve);
  const correcting = radiusForCylinder(r0, cylinder, index);
  if (correcting < ks + r0 - kf) return ks + 0.05 + (r0 - kf);

  // The radii are typed to the hundredth: their difference is read on that grid (8.00 − 7.60 is 0.40).
  const cornealToricity = hundredths(kf - ks);
  const toricity = kf - radiusForCylinder(kf, cylinder, index);
  if (cornealToricity > 0.4 && nearly_equal(toricity, 0.15)) return correcting - 0.05;
  if (cornealToricity > 0.4 && toricity < 0.15) return ks + (r0 - kf) + 0.15;
  return correcting;
}

/** The tear lens is worth 5 dioptres for each millimetre between the base curve and the cornea. */
function sphere({ eye, value }: Context): number {
  const refraction = atCornea(
    requireMeasurement(eye, "sphere", missing("Sphere")),
    requireMeasurement(eye, "vertexDistance", missing("VertexDistance")),
  );
  return (
    (value(PARAM.baseCurve) - requireMeasurement(eye, "kParameter", missing("KParameter"))) * 5 + refraction
  );
}

function addition({ eye }: Context, family: RigidFamily): number {
  const wanted = requireMeasurement(eye, "addition");
  if (family === "solance_prog" || family === "solance_prog_as") return clamp(wanted, 1, 3.5);
  if (family !== "torvek") return wanted;
  return (
    firstAtLeast(TORVEK_ADDITIONS[requireMeasurement(eye, "sphere") < 0 ? "myopic" : "hyperopic"], wanted) ??
    3
  );
}

function nearSegmentHeight({ value }: Context): number {
  const share = NEAR_SEGMENT_SHARES[value(PARAM.segmentsHeightDistribution)];
  return share === undefined ? NO_VALUE : value(PARAM.intermediateVisionSegmentHeight) * share;
}

export const rigidRules = (family: RigidFamily, toric: boolean): RuleSet => ({
  ...FITTER_RULES,
  ...VERTEX_RULES,
  ...cylinderRules(toric),
  [PARAM.totalDiameter]: { compute: (context) => totalDiameter(context, family) },
  [PARAM.baseCurve]: {
    step: 0.05,
    dependsOn: [PARAM.totalDiameter],
    compute: (context) => baseCurve(context, family, toric),
  },
  [PARAM.steepBaseCurve]: { step: 0.05, dependsOn: [PARAM.baseCurve], compute: steepBaseCurve },
  [PARAM.sphere]: { step: 0.25, dependsOn: [PARAM.baseCurve], compute: sphere },
  [PARAM.cornealAxis]: { compute: ({ eye }) => requireMeasurement(eye, "keratometryAxis") },
  [PARAM.addition]: { compute: (context) => addition(context, family) },
  [PARAM.nearVisionSegmentHeight]: {
    step: 0.1,
    dependsOn: [PARAM.segmentsHeightDistribution, PARAM.intermediateVisionSegmentHeight],
    compute: nearSegmentHeight,
  },
});
