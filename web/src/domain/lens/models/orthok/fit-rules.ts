// From the cornea to K and P: the cornea's sags at two places give a reference conic, whose sags at 4 and
// 5 mm the lens must match.
import { clamp } from "@/domain/numbers";
import { apicalRadiusThrough, eccentricityOf, pValueOf, pValueThrough } from "../../back-surface/conic";
import { APICAL_TEAR_LAYER } from "../../back-surface/orthok-zones";
import { type EngineEye, irisDiameter, requireMeasurement } from "../../engine/eye";
import { type Context, constantRule, fitterRules, type Rule, type RuleSet } from "../../engine/rule";
import { PARAM } from "../../record/lens-record";
import { INNER_SAG, nodesOf, OUTER_SAG, type Scope, scopesOf, TEAR_COMPLEMENTS, TEAR_LAYER } from "./nodes";
import { kForSag, lensRadius, lensSagAt4, lensSagAt5, pForDrop } from "./reference-lens";

const CORNEA = {
  flat: { radius: "kParameter", eccentricity: "eccentricity" },
  steep: { radius: "steepKParameter", eccentricity: "steepEccentricity" },
} as const;

/** Unlike `conic_sag` this has no parabola: an eccentricity of 1 gives NaN, as on the platform. */
function cornealSag(radius: number, eccentricity: number, y: number): number {
  const p = pValueOf(eccentricity);
  return (radius - Math.sqrt(radius ** 2 - p * y ** 2)) / p;
}

/** The mean leans towards the flat meridian. */
const mean = (flat: number, steep: number) => flat - (flat - steep) / 3;

function innerSemiChord(eye: EngineEye, scope: Scope): number {
  if (scope === "mean") return mean(innerSemiChord(eye, "flat"), innerSemiChord(eye, "steep"));
  const sphere = requireMeasurement(eye, "sphere");
  const power = scope === "flat" ? sphere : sphere + requireMeasurement(eye, "cylinder");
  return (0.12 * power + 6.6) / 2 + 0.7;
}

const outerSemiChord = ({ value }: Context) => value(PARAM.totalDiameter) * 0.5 - 0.4;

function sagRule(meridian: "flat" | "steep", place: "inner" | "outer"): Rule {
  const complement = TEAR_COMPLEMENTS[meridian][place];
  return {
    dependsOn: [
      ...(place === "outer" ? [PARAM.totalDiameter] : []),
      PARAM.centreTearLayerThickness,
      complement,
    ],
    compute(context) {
      const { eye, value } = context;
      const sag = cornealSag(
        requireMeasurement(eye, CORNEA[meridian].radius),
        requireMeasurement(eye, CORNEA[meridian].eccentricity),
        place === "inner" ? innerSemiChord(eye, meridian) : outerSemiChord(context),
      );
      return sag + (value(PARAM.centreTearLayerThickness) - value(complement)) / 1000;
    },
  };
}

/** A rule that is a function of other nodes' values alone. */
const derived = (dependsOn: string[], formula: (...values: number[]) => number, step?: number): Rule => ({
  step,
  dependsOn,
  compute: ({ value }) => formula(...dependsOn.map(value)),
});

function meridianRules(scope: Scope): RuleSet {
  const nodes = nodesOf(scope);
  const [inner, outer] = [INNER_SAG[scope], OUTER_SAG[scope]];
  const reference = [nodes.referenceRadius, nodes.referenceEccentricity];
  return {
    [nodes.referenceRadius]: {
      dependsOn: [inner, outer, PARAM.totalDiameter],
      compute: (context) =>
        apicalRadiusThrough(
          innerSemiChord(context.eye, scope),
          context.value(inner),
          outerSemiChord(context),
          context.value(outer),
        ),
    },
    [nodes.referenceEccentricity]: {
      dependsOn: [nodes.referenceRadius, inner],
      compute: ({ eye, value }) =>
        eccentricityOf(pValueThrough(value(nodes.referenceRadius), value(inner), innerSemiChord(eye, scope))),
    },
    [nodes.cornealSag4]: derived(reference, (radius, eccentricity) => cornealSag(radius, eccentricity, 4)),
    [nodes.cornealSag5]: derived(reference, (radius, eccentricity) => cornealSag(radius, eccentricity, 5)),
    [nodes.k]: derived([nodes.cornealSag4, TEAR_LAYER], (sag, tears) => kForSag(sag + tears * 0.001), 0.05),
    [nodes.p]: derived([nodes.cornealSag4, nodes.cornealSag5], (sag4, sag5) => pForDrop(sag5 - sag4), 0.05),
    [nodes.lensSag4]: derived([nodes.k], lensSagAt4),
    [nodes.lensSag5]: derived([nodes.lensSag4, nodes.p], lensSagAt5),
    [nodes.lensRadius]: derived([nodes.lensSag4, nodes.lensSag5], lensRadius),
  };
}

export const fitRules = (toric: boolean): RuleSet => ({
  [PARAM.totalDiameter]: { step: 0.2, compute: ({ eye }) => clamp(irisDiameter(eye) - 0.8, 10, 11.6) },
  [TEAR_LAYER]: constantRule(APICAL_TEAR_LAYER),
  ...fitterRules([
    PARAM.centreTearLayerThickness,
    PARAM.centreThicknessComplement,
    PARAM.complementaryReservoir1,
    ...Object.values(TEAR_COMPLEMENTS).flatMap(Object.values),
  ]),
  [INNER_SAG.flat]: sagRule("flat", "inner"),
  [INNER_SAG.steep]: sagRule("steep", "inner"),
  [INNER_SAG.mean]: derived([INNER_SAG.flat, INNER_SAG.steep], mean),
  [OUTER_SAG.flat]: sagRule("flat", "outer"),
  [OUTER_SAG.steep]: sagRule("steep", "outer"),
  [OUTER_SAG.mean]: derived([OUTER_SAG.flat, OUTER_SAG.steep], mean),
  ...meridianRules(scopesOf(toric)[0]),
  ...meridianRules("steep"),
});
