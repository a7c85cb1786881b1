// From the lens back to the change of power it aims at, and to the optical zone that suits that target.
import { requireMeasurement } from "../../engine/eye";
import { type Context, NO_VALUE, type Rule, type RuleSet } from "../../engine/rule";
import { PARAM } from "../../record/lens-record";
import { round_to_step } from "../../record/rounding";
import { FLAT, nodesOf, OPTICAL_COMPLEMENT, type Scope, STEEP } from "./nodes";

export interface OpticalDesign {
  /** The parameter that carries the correction. */
  reserve: "M" | "H";
  /** How the optical zone is sized: for a myopia, for a hyperopia, or as the small Duruzuzodo centre. */
  method: "M" | "H" | "P";
  /** Half the addition goes into the target. */
  near: boolean;
}

const { mParameter, hParameter, cParameter, addition, favor_myopia_control } = PARAM;

/** The optical zone for myopia control and for near vision, in millimetres. */
const SMALL_ZONE = 5;

function hyperopicTarget({ value }: Context, scope: Scope, near: boolean): number {
  const { lensRadius, k } = nodesOf(scope);
  const flat = near ? value(hParameter) + value(addition) / 2 + 0.5 : value(hParameter);
  const reserve = scope === "steep" ? flat - value(cParameter) : flat;
  return (value(lensRadius) - (value(k) - reserve * 0.2 - 0.2) - 0.2) / 0.2;
}

function myopicTarget({ value }: Context, scope: Scope, near: boolean): number {
  const { lensRadius, k } = nodesOf(scope);
  const flat = near ? value(mParameter) - value(addition) / 2 : value(mParameter);
  const reserve = scope === "steep" ? flat + value(cParameter) : flat;
  const flattening = value(lensRadius) + 0.19 - (value(k) + reserve * 0.2 + 0.2);
  const turnedHyperopic = near && (scope === "steep" ? value(FLAT.target) : flattening) >= 0;
  return turnedHyperopic
    ? (value(lensRadius) - (value(k) + reserve * 0.2 - 0.2) - 0.2) / 0.2
    : flattening / 0.22;
}

function targetRule(scope: Scope, { reserve, near }: OpticalDesign): Rule {
  const dependsOn = [nodesOf(scope).lensRadius, nodesOf(scope).k, reserve === "H" ? hParameter : mParameter];
  if (near) dependsOn.push(addition);
  if (scope === "steep") dependsOn.push(cParameter);
  if (scope === "steep" && near && reserve === "M") dependsOn.push(FLAT.target);
  const target = reserve === "H" ? hyperopicTarget : myopicTarget;
  return { step: 0.01, dependsOn, compute: (context) => target(context, scope, near) };
}

function baseDiameter({ value }: Context, scope: Scope, { method, near }: OpticalDesign): number {
  if (method === "P") return 3;
  const target = value(nodesOf(scope).target);
  if (method === "H" || (near && value(FLAT.target) >= 0)) return scope === "steep" && target < 0 ? 7.4 : 6;
  return near && value(addition) > 0 ? SMALL_ZONE : round_to_step(0.12 * target + 6.6, 0.1);
}

function baseDiameterRule(scope: Scope, design: OpticalDesign): Rule {
  const dependsOn = [nodesOf(scope).target];
  if (design.near && scope === "steep") dependsOn.push(FLAT.target);
  if (design.method === "M") dependsOn.push(favor_myopia_control);
  if (design.method === "M" && design.near) dependsOn.push(addition);
  return { step: 0.1, dependsOn, compute: (context) => baseDiameter(context, scope, design) };
}

function complementRule(scope: Scope, { method }: OpticalDesign): Rule {
  const base = nodesOf(scope).baseDiameter;
  if (method !== "M") return { step: 0.1, dependsOn: [base], compute: () => NO_VALUE };
  return {
    step: 0.1,
    dependsOn: [base, favor_myopia_control],
    compute({ value, lastUpdated }) {
      if (value(favor_myopia_control) > 0) return SMALL_ZONE - value(base);
      return lastUpdated?.name === favor_myopia_control ? 0 : NO_VALUE;
    },
  };
}

export const opticalZoneRules = (design: OpticalDesign): RuleSet => ({
  [favor_myopia_control]: { compute: ({ eye }) => (eye.myopiaControl === true ? 1 : 0) },
  [addition]: { compute: ({ eye }) => requireMeasurement(eye, "addition") },
  [FLAT.target]: targetRule("flat", design),
  [STEEP.target]: targetRule("steep", design),
  [FLAT.baseDiameter]: baseDiameterRule("flat", design),
  [STEEP.baseDiameter]: baseDiameterRule("steep", design),
  [OPTICAL_COMPLEMENT.mean]: complementRule("mean", design),
  [OPTICAL_COMPLEMENT.flat]: complementRule("flat", design),
  [OPTICAL_COMPLEMENT.steep]: complementRule("steep", design),
});
