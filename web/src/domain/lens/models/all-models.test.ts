import { expect, test } from "vitest";
import { conic_sag, pValueOf } from "../back-surface/conic";
import type { FluoMeridian } from "../back-surface/meridian";
import { eye_from_measures } from "../engine/eye";
import { OrvaneError } from "../engine/orvane-error";
import type { Rule, RuleSet } from "../engine/rule";
import { PARAM, parameterValues } from "../record/lens-record";
import { EYE } from "../test-support";
import { LensModel } from "./lens-model";
import { ORTHOK_MODELS } from "./orthok/models";
import { RIGID_MODELS } from "./rigid/models";
import { SOFT_MODELS } from "./soft/models";

const EYES = [7.2, 7.83, 8.5].flatMap((kFlat) =>
  [0, 0.17, 0.55].flatMap((toricity) =>
    [-7, -0.5, 3].flatMap((sphere) =>
      [
        [0, 0],
        [-1.25, 90],
        [-3, 25],
      ].map(([cylinder, axis]) =>
        eye_from_measures({
          ...EYE,
          kFlat,
          kSteep: kFlat - toricity,
          sphere,
          cylinder,
          axis,
          addition: 1.75,
          myopiaControl: sphere < -1,
        }),
      ),
    ),
  ),
);

/** The same rules, failing when one reads a node that it does not declare: an edit would then miss it. */
function audited(rules: RuleSet): RuleSet {
  const audit = (name: string, rule: Rule): Rule => ({
    ...rule,
    compute(context) {
      const declared = (read: (node: string) => number) => (node: string) => {
        if (!rule.dependsOn?.includes(node)) throw new Error(`${name} reads ${node}`);
        return read(node);
      };
      return rule.compute({ ...context, value: declared(context.value), raw: declared(context.raw) });
    },
  });
  return Object.fromEntries(Object.entries(rules).map(([name, rule]) => [name, audit(name, rule)]));
}

/** Walks the zones outward, arc by arc, and gives the tear layer over the reference cornea where each ends. */
function tearLayers({ r, excr, diam, cr = 0, pe = 0 }: FluoMeridian, tltCentre: number): number[] {
  let sag = conic_sag(r[0], pValueOf(excr[0]), diam[0] / 2);
  return diam.slice(1).map((end, previous) => {
    sag += conic_sag(r[previous + 1], 1, end / 2) - conic_sag(r[previous + 1], 1, diam[previous] / 2);
    return (conic_sag(cr, pe, end / 2) - sag) * 1000 + tltCentre;
  });
}

test.each([...ORTHOK_MODELS, ...RIGID_MODELS, ...SOFT_MODELS])(
  "$id gives every main parameter on its step",
  (definition) => {
    const rules = audited(definition.rules);
    for (const eye of EYES) {
      const model = new LensModel({ ...definition, rules });
      let values: Record<string, number>;
      try {
        values = parameterValues(model.computeDependencies({ eye }));
        model.computeFluoData({ eye }, { keepComputed: true });
      } catch (error) {
        if (error instanceof OrvaneError && eye.cylinder === 0 && eye.kParameter === eye.steepKParameter)
          continue;
        throw error;
      }
      const offStep = definition.mainParameters.filter((name) => {
        const steps = values[name] / (rules[name].step ?? 0.05);
        return !(Math.abs(steps - Math.round(steps)) < 1e-9);
      });
      expect(offStep).toEqual([]);
    }
  },
);

test.each([...ORTHOK_MODELS, ...RIGID_MODELS])(
  "$id has a back surface that reaches its edge and its tear layers",
  (definition) => {
    const model = new LensModel(definition);
    const fluo = model.computeFluoData({
      eye: eye_from_measures({ ...EYE, addition: 1.5, sphere: definition.id.includes("vmxh") ? 2 : -3 }),
    });
    const meridians = [fluo?.meridian, fluo?.flatMeridian, fluo?.steepMeridian].flatMap(
      (meridian) => meridian ?? [],
    );
    expect(meridians).toHaveLength(definition.toric ? 2 : 1);
    for (const meridian of meridians) {
      expect(meridian.r.filter((radius) => radius > 4 && radius < 25)).toHaveLength(fluo?.nbRadius ?? 0);
      expect(meridian.diam).toEqual([...meridian.diam].sort((a, b) => a - b));
      expect(meridian.diam.at(-1)).toBeCloseTo(model.values.value(PARAM.totalDiameter), 9);
      if (meridian.cr) {
        expect(tearLayers(meridian, fluo?.tltCentre ?? 0)).toEqual(
          meridian.tltr?.slice(1).map((aim) => expect.closeTo(aim, 3)),
        );
      }
    }
  },
);
