import { describe, expect, test } from "vitest";
import type { LensRecord } from "@/domain/lens";
import { EYE, valuesOf } from "@/domain/lens/test-support";
import type { OverRefraction, SlitLamp } from "../control-entry";
import { applyOptimisation } from "../optimisation";
import { byKey, examine, lensOf } from "../test-support";
import { assessRigidFit } from "./general";
import { assessSolance } from "./solance";
import type { SolanceAnswers } from "./solance-answers";

describe("a rigid lens of 9.60 and 7.80", () => {
  // NERIO Individuelle is made by 0.1 mm of diameter.
  const lens = (key = "nerio_individuelle", totalDiameter = 9.6) =>
    lensOf(`rigid:${key}`, { totalDiameter, baseCurve: 7.8 });
  const steep = (fluoCenterValue: number) => ({ fluoCenter: "steep", fluoCenterValue }) as const;
  const flat = (fluoCenterValue: number) => ({ fluoCenter: "flat", fluoCenterValue }) as const;
  const vantorK = (totalDiameter: number) =>
    lensOf("rigid:vantor_k", { baseCurve: 7.8, sphere: -3, totalDiameter });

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
    // A depth beyond the 1 mm its field takes, stored before the field refused it, is no reading.
    [{ mobility: "weak", ...steep(1.5) }, 9.6, 7.8, "compléter l'analyse fluo"],
    [flat(5), 9.6, 7.8],
    [{ staining3h9h: true }, 9.6, 7.8, "trop plate ou trop serrée"],
    [{ staining3h9h: true, peripheryFluo: "tooTight" }, 9.6, 8],
    [{ staining3h9h: true, peripheryFluo: "tooLoose" }, 9.6, 7.6],
    [{ staining3h9h: true, peripheryFluo: "aligned" }, 9.7, 7.85],
  ])("%j gives %d and %d", (slitLamp, otNew, r0New, said = undefined) => {
    const messages = said ? [expect.stringContaining(said)] : [];
    expect(assessRigidFit(examine(lens(), { slitLamp })).proposal).toMatchObject({ otNew, r0New, messages });
  });

  const lost = { answers: { lrpg: { answers: { lostLenses: true } } } };
  const comesDown = { slitLamp: { verticalCentering: "highUnacceptableRedescends" } } as const;

  // A lens outside the made range stays there unless a finding moves it back in; the base curve follows
  // only the diameter change made.
  // biome-ignore format: a table
  test.each<[string, LensRecord, Parameters<typeof examine>[1], changes: Record<string, number>, said?: string]>([
    ["a fixed optical zone grows by 0.30 and keeps its base curve", lens("nerio_vantor_te"), lost, { totalDiameter: 9.9, baseCurve: 7.8 }],
    ["a fixed optical zone stops at 10.5", lens("nerio_zym", 10.4), lost, { totalDiameter: 10.5, baseCurve: 7.8 }, "hors gamme"],
    ["a Vantor of 11.1 with nothing found", lens("nerio_vantor", 11.1), {}, {}],
    ["a Vantor of 11.1 with lost lenses", lens("nerio_vantor", 11.1), lost, {}, "hors gamme"],
    ["a small lens is not made smaller", lens(undefined, 8.3), comesDown, {}, "hors gamme"],
    ["a small lens grows back towards the range", lens(undefined, 8.3), lost, { totalDiameter: 8.4, baseCurve: 7.85 }],
    ["a FENZA, made by 0.3 mm, grows by 0.3 and its base curve by 0.05", lens("fenza"), lost, { totalDiameter: 9.9, baseCurve: 7.85 }],
    ["a NERIO DS, made by 0.5 mm, shrinks by 0.5 and its base curve by 0.05", lens("nerio_ds", 9.5), comesDown, { totalDiameter: 9, baseCurve: 7.75 }],
    ["a TORVEK, made by 0.4 mm, grows by 0.4", lens("torvek", 9.6), lost, { totalDiameter: 10, baseCurve: 7.85 }],
    // Made from 9.2 to 10 mm: 10.4 would be refused when applied.
    ["a TORVEK at 10 is not proposed larger", lens("torvek", 10), lost, {}, "hors gamme"],
    ["a WOLDE, made up to 8.5 mm, is not proposed 8.6", lens("wolde", 8.5), lost, {}, "hors gamme"],
    ["a Vantor K steps by 0.2, its base curve by 0.05", vantorK(9.6), lost, { totalDiameter: 9.8, baseCurve: 7.85 }],
    ["a Vantor K at its largest keeps its base curve", vantorK(10.4), lost, {}, "hors gamme"],
  ])("%s", (_name, held, given, changes, said = undefined) => {
    const { changes: proposed, proposal } = assessRigidFit(examine(held, given));
    expect(byKey(proposed)).toEqual(changes);
    expect(proposal.messages).toEqual(said ? [expect.stringContaining(said)] : []);
  });

  // Held back by its range, the lens is not called suitable: the proposal sends the fitter to the assistance.
  test.each<[string, LensRecord, boolean]>([
    ["a TORVEK at 10, made up to 10", lens("torvek", 10), true],
    ["a TORVEK at 9.6, which grows to 10", lens("torvek", 9.6), false],
  ])("with lost lenses, %s", (_name, held, referred) => {
    expect(Boolean(assessRigidFit(examine(held, lost)).referred)).toBe(referred);
  });

  test("a Vantor K's change stays on the grid it is made on when applied", () => {
    const { changes } = assessRigidFit(examine(vantorK(10), lost));
    expect(byKey(changes)).toEqual({ totalDiameter: 10.2, baseCurve: 7.85 });
    const applied = applyOptimisation({ before: vantorK(10), tools: { lrpg: changes } }, EYE);
    expect(valuesOf(applied)).toMatchObject({ totalDiameter: 10.2, baseCurve: 7.85 });
  });

  // −0,50 (+0,25 à 90°) is −0,25 (−0,25 à 180°): not significant either.
  test.each<[number, Partial<OverRefraction>, boolean]>([
    [0.05, { sphere: 0.25 }, true],
    [0.1, {}, false],
    [0.05, { sphere: -0.5 }, false],
    [0.05, { sphere: -0.5, cyl: 0.25, axis: 90 }, true],
  ])("all green, flat by %d with an over-refraction of %j: validated is %s", (depth, overRef, validated) => {
    const given = { slitLamp: flat(depth), overRef, answers: { lrpg: { allGreen: true } } };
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
    [{}, { totalDiameter: 11 }, {}],
    [{ centering: "decenteredUp" }, { totalDiameter: 11 }, { totalDiameter: 10.5, baseCurve: 7.75 }],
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

// The lens is made in steps of 0.05 mm of base curve, and applying puts it on that step: a fluorescein read
// between two steps is proposed as the step the lens will have, 7.80 + 0.07 giving 7.85.
describe("a fluorescein read between two steps of base curve", () => {
  const nerio = lensOf("rigid:nerio_ds", { totalDiameter: 9.6, baseCurve: 7.8 });
  const solance = lensOf("rigid:solance_prog_ds", { totalDiameter: 9.5, baseCurve: 7.8, addition: 2 });
  const general = (slitLamp: SlitLamp) => {
    const { proposal, changes } = assessRigidFit(examine(nerio, { slitLamp }));
    return { lens: nerio, proposed: proposal.r0New, changes };
  };
  const progressive = (answers: SolanceAnswers) => {
    const { proposal, changes } = assessSolance(examine(solance, { answers: { solance: { answers } } }));
    return { lens: solance, proposed: proposal.r0, changes };
  };

  // biome-ignore format: a table
  test.each<[string, ReturnType<typeof general>, r0: number]>([
    ["steep by 0.07 with a weak mobility", general({ mobility: "weak", fluoCenter: "steep", fluoCenterValue: 0.07 }), 7.85],
    ["flat by 0.13", general({ fluoCenter: "flat", fluoCenterValue: 0.13 }), 7.65],
    ["a Solance tight by 0.12, 0.07 more than aimed at", progressive({ fluo: { state: "tight", value: 0.12 } }), 7.85],
  ])("%s proposes the base curve applied", (_name, { lens, proposed, changes }, r0) => {
    expect(proposed).toBeCloseTo(r0, 6);
    const applied = applyOptimisation({ before: lens, tools: { lrpg: changes } }, EYE);
    expect(valuesOf(applied).baseCurve).toBeCloseTo(r0, 6);
  });
});
