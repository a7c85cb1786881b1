import { describe, expect, test } from "vitest";
import { EYE, valuesOf } from "@/domain/lens/test-support";
import type { SlitLamp } from "../control-entry";
import { applyOptimisation } from "../optimisation";
import { byKey, examine, lensOf } from "../test-support";
import { assessRigidFit } from "./general";
import { assessSolance } from "./solance";
import type { SolanceAnswers } from "./solance-answers";

describe("a rigid lens of 9.60 and 7.80", () => {
  const lens = (key = "nerio_ds", totalDiameter = 9.6) =>
    lensOf(`rigid:${key}`, { totalDiameter, baseCurve: 7.8 });
  const steep = (fluoCenterValue: number) => ({ fluoCenter: "steep", fluoCenterValue }) as const;
  const flat = (fluoCenterValue: number) => ({ fluoCenter: "flat", fluoCenterValue }) as const;

  // biome-ignore format: a table
  test.each<[SlitLamp, diameter: number, r0: number, said?: string]>([
    [{ verticalCentering: "lowUnacceptable", horizontalCentering: "unacceptable" }, 9.7, 7.85],
    [{ verticalCentering: "highUnacceptableRedescends" }, 9.5, 7.75],
    [{ verticalCentering: "highUnacceptableRedescends", horizontalCentering: "unacceptable" }, 9.6, 7.8, "contradictoires (ØT)"],
    [{ verticalCentering: "highUnacceptableStuck" }, 9.6, 7.8, "Changement de géométrie"],
    [{ mobility: "slow", ...flat(0.1) }, 9.6, 7.7],
    [{ mobility: "fast", ...flat(0.1) }, 9.6, 7.8, "contradictoires (r0)"],
    [{ mobility: "weak" }, 9.6, 7.8, "compléter l'analyse fluo"],
    [{ mobility: "weak", ...steep(0.15) }, 9.6, 7.95],
    [{ mobility: "important", ...flat(0.05) }, 9.7, 7.8],
    [{ mobility: "important", ...flat(0.1) }, 9.6, 7.7],
    [{ mobility: "important", ...steep(0.1) }, 9.7, 7.9],
    [{ mobility: "important", ...steep(0.15) }, 9.6, 7.8, "changer de géométrie"],
    [{ apicalRotation: "fluid", ...flat(0.1) }, 9.6, 7.7],
    [{ apicalRotation: "fluid", ...steep(0.1) }, 9.6, 7.8, "Résultats contradictoires, contacter"],
    [{ apicalRotation: "jerky", ...steep(0.1) }, 9.6, 7.9],
    [{ apicalRotation: "none", ...flat(0.15) }, 9.6, 7.65, "changer de géométrie"],
    [{ apicalRotation: "none", ...steep(0.2) }, 9.6, 8],
    [{ fluoCenter: "aligned", fluoCenterValue: 0.2 }, 9.6, 7.8],
    [{ staining3h9h: true }, 9.6, 7.8, "trop plate ou trop serrée"],
    [{ staining3h9h: true, peripheryFluo: "tooTight" }, 9.6, 8],
    [{ staining3h9h: true, peripheryFluo: "tooLoose" }, 9.6, 7.6],
    [{ staining3h9h: true, peripheryFluo: "aligned" }, 9.7, 7.85],
  ])("%j gives %d and %d", (slitLamp, otNew, r0New, said = undefined) => {
    const messages = said ? [expect.stringContaining(said)] : [];
    expect(assessRigidFit(examine(lens(), { slitLamp })).proposal).toMatchObject({ otNew, r0New, messages });
  });

  test("a fixed optical zone grows by 0.30 and keeps its base curve; the diameter stops at 10.5", () => {
    const lost = { answers: { lrpg: { answers: { lostLenses: true } } } };
    expect(byKey(assessRigidFit(examine(lens("nerio_vantor_te"), lost)).changes)).toEqual({
      totalDiameter: 9.9,
      baseCurve: 7.8,
    });
    expect(assessRigidFit(examine(lens("nerio_zym", 10.4), lost)).proposal).toMatchObject({
      otNew: 10.5,
      messages: [expect.stringContaining("hors gamme")],
    });
  });

  test("a Vantor K moves on the grid it is made on, and its base curve follows by 0.05 for each 0.1 mm", () => {
    const lost = { answers: { lrpg: { answers: { lostLenses: true } } } };
    const vantorK = (totalDiameter: number) =>
      lensOf("rigid:vantor_k", { baseCurve: 7.5, sphere: -3, totalDiameter });
    const { changes } = assessRigidFit(examine(vantorK(10), lost));
    expect(byKey(changes)).toEqual({ totalDiameter: 10.2, baseCurve: 7.6 });
    const applied = applyOptimisation({ before: vantorK(10), tools: { lrpg: changes } }, EYE);
    expect(valuesOf(applied)).toMatchObject({ totalDiameter: 10.2, baseCurve: 7.6 });

    expect(assessRigidFit(examine(vantorK(10.4), lost)).proposal).toMatchObject({
      otNew: 10.4,
      messages: [expect.stringContaining("hors gamme")],
    });
  });

  test.each([
    [0.05, 0.25, true],
    [0.1, 0, false],
    [0.05, -0.5, false],
  ])("all green, flat by %d with an over-refraction of %d: validated is %s", (depth, sphere, validated) => {
    const given = { slitLamp: flat(depth), overRef: { sphere }, answers: { lrpg: { allGreen: true } } };
    const { proposal, changes } = assessRigidFit(examine(lens(), given));
    expect([proposal.validated, changes.length === 0]).toEqual([validated, validated]);
  });
});

describe("a Solance of 9.50 and 7.80", () => {
  const VALUES = { totalDiameter: 9.5, baseCurve: 7.8, prism: 1.5, addition: 2 };
  const high = { centering: "decenteredUp" } as const;

  // biome-ignore format: a table
  test.each<[SolanceAnswers, lens: Partial<typeof VALUES>, changes: Record<string, number>, said?: string]>([
    [{ vl: true, vlHead: "chinDown", ...high }, {}, { totalDiameter: 9, baseCurve: 7.7 }, "Ne prenez pas en compte"],
    [{ vl: false, vlHead: "chinDown" }, {}, {}],
    [{ vl: true, vlHead: "none", vlUnstable: true }, {}, { baseCurve: 7.75 }],
    [{ vp: true, translation: "bad", ...high }, {}, {}, "contradictoires (ØT)"],
    [{ marks: "tooLow", mobility: "slow" }, {}, { totalDiameter: 10, baseCurve: 7.8 }],
    [{ centering: "slidesUnderLowerLid" }, { totalDiameter: 10.5 }, { baseCurve: 7.85 }, "ØT calculé hors gamme"],
    [{ fluo: { state: "flat", value: 0.1 } }, { baseCurve: 8.6 }, { baseCurve: 8.45 }],
    [{ fluo: { state: "tight", value: 0.15 } }, { baseCurve: 8.55 }, { baseCurve: 8.65 }, "r0 calculé hors gamme"],
    [{ fluo: { state: "tight", value: 0.05 }, discomfort: true }, {}, {}, "améliorer le confort"],
    [{ ...high, comesDownWhenLidLifted: false }, {}, { totalDiameter: 9, baseCurve: 7.75, prism: 2 }],
    [{ ...high, comesDownWhenLidLifted: false }, { prism: 3 }, { totalDiameter: 9, baseCurve: 7.75, prism: 3.7 }],
    [{ vp: true, translation: "good", vi: true, intermediateOverRefraction: 0.25 }, {}, { addition: 2.5, intermediateVisionPower: 0.25 }],
  ])("%j on %j", (answers, values, expected, said = undefined) => {
    const lens = lensOf("rigid:solance_prog_ds", { ...VALUES, ...values });
    const { changes, proposal } = assessSolance(examine(lens, { overRef: { add: 0.5 }, answers: { solance: { answers } } }));
    expect(byKey(changes)).toEqual(expected);
    expect(proposal.messages).toEqual(said ? [expect.stringContaining(said)] : []);
  });
});
