// M (myopia) and H (hyperopia) set the correction of the flat meridian, C what the steep one adds.
// All three start from the unrounded K.
import { requireMeasurement } from "../../engine/eye";
import { OrvaneError } from "../../engine/orvane-error";
import type { Context, Rule } from "../../engine/rule";
import { PARAM } from "../../record/lens-record";
import { FLAT, type MeridianNodes, STEEP } from "./nodes";

/** Millimetres of radius for one dioptre. */
const FLATTENING = 0.22;

/** The refraction of the flat meridian, moved from the measured cornea to the reference one. */
const flatPower = ({ eye, value }: Context) =>
  requireMeasurement(eye, "sphere") +
  (value(FLAT.referenceRadius) - requireMeasurement(eye, "kParameter")) / FLATTENING;

function steepPower(context: Context): number {
  const { eye, value } = context;
  const flat = flatPower(context);
  const shift = (value(STEEP.referenceRadius) - requireMeasurement(eye, "steepKParameter")) / FLATTENING;
  return flat + (requireMeasurement(eye, "cylinder") + shift + requireMeasurement(eye, "sphere") - flat);
}

const myopicReserve = ({ value, raw }: Context, nodes: MeridianNodes, power: number) =>
  (FLATTENING * -power + 0.19 + value(nodes.referenceRadius) - raw(nodes.k) - 0.2) / 0.2;

const hyperopicReserve = ({ value, raw }: Context, nodes: MeridianNodes, power: number) =>
  (raw(nodes.k) - (value(nodes.referenceRadius) - power * 0.2 - 0.2) - 0.2) / 0.2;

const reserveRule = (compute: Rule["compute"]): Rule => ({
  step: 0.25,
  dependsOn: [FLAT.referenceRadius, FLAT.k],
  compute,
});

export const M_RULE = reserveRule((context) => myopicReserve(context, FLAT, flatPower(context)));

export const H_RULE = reserveRule((context) => hyperopicReserve(context, FLAT, flatPower(context)));

/** An eye whose sphere is +0.01 or more is not myopic: a lens that follows the eye reserves it H's way. */
export const isHyperopicSphere = (sphere: number): boolean => sphere >= 0.01;

export const M_BY_SPHERE_RULE = reserveRule((context) =>
  (isHyperopicSphere(requireMeasurement(context.eye, "sphere")) ? H_RULE : M_RULE).compute(context),
);

export const M_REFUSED_RULE: Rule = {
  compute() {
    throw new OrvaneError("M parameter should not be used, use H instead", 500);
  },
};

const cylinderRule = (reserves: string[], compute: Rule["compute"]): Rule => ({
  step: 0.25,
  dependsOn: [FLAT.referenceRadius, STEEP.referenceRadius, STEEP.k, ...reserves],
  compute,
});

export const C_FROM_M_RULE = cylinderRule(
  [PARAM.mParameter],
  (context) => myopicReserve(context, STEEP, steepPower(context)) - context.raw(PARAM.mParameter),
);

export const C_FROM_H_RULE = cylinderRule(
  [PARAM.hParameter],
  (context) => context.raw(PARAM.hParameter) - hyperopicReserve(context, STEEP, steepPower(context)),
);

export const C_BY_SPHERE_RULE = cylinderRule([PARAM.mParameter, PARAM.hParameter], (context) => {
  const sphere = requireMeasurement(context.eye, "sphere");
  const { vertexDistance } = context.eye;
  const myopic = vertexDistance != null && sphere / (1 - sphere * vertexDistance * 0.001) < 0.01;
  return (myopic ? C_FROM_M_RULE : C_FROM_H_RULE).compute(context);
});
