import { describe, expect, test } from "vitest";
import { PARAM, parameterValues } from "@/domain/lens";
import { OVER_REFRACTION_RANGES, sameToolChanges, unmadeChanges } from ".";
import { examine, lensOf } from "./test-support";
import { concludeEye } from "./tools";

const nerioDs = (sphere: number) => lensOf("rigid:nerio_ds", { baseCurve: 7.8, sphere, totalDiameter: 9.6 });

describe("a proposal of the control", () => {
  // NERIO DS is made from −28 D to +28 D; the over-refraction adds to the sphere of a lens on the eye.
  test.each([
    [-3, -1, null],
    [-3, -30, "Sph −33,00 : hors fabrication : minimum −28"],
    [10, 30, "Sph 40,00 : hors fabrication : maximum 28"],
  ])(
    "of a lens of %s D over an over-refraction sphere of %s is refused when its model is not made so",
    (lensSphere, sphere, refused) => {
      const lens = nerioDs(lensSphere);
      const outcome = concludeEye(examine(lens, { overRef: { sphere } }));
      const unmade = unmadeChanges(lens, outcome.proposed).map(({ text }) => text);
      if (refused === null) expect(unmade).toEqual([]);
      else expect(unmade).toEqual([refused]);
    },
  );

  // SOVRA S is made in Ø 13.8, 14.3 and 14.8: a lens of 14.2 judged too small is proposed 14.7. FENZA is made in
  // OT by 0,3 mm: 9,6 and 9,9, not 9,7.
  test.each([
    ["soft:sovra_s", 8.4, [14.2, 14.7, "OT 14,7 hors fabrication (13,8, 14,3 ou 14,8)"], [14.3, 14.8]],
    ["rigid:fenza", 7.8, [9.6, 9.7, "OT 9,7 hors fabrication (par pas de 0,3)"], [9.6, 9.9]],
  ] as const)(
    "of a %s lens between the diameters its model is made in is refused",
    (model, baseCurve, refused, taken) => {
      const lens = (totalDiameter: number) => lensOf(model, { baseCurve, sphere: -2, totalDiameter });
      const [from, to, text] = refused;
      expect(unmadeChanges(lens(from), lens(to)).map((change) => change.text)).toEqual([text]);
      expect(unmadeChanges(lens(taken[0]), lens(taken[1]))).toEqual([]);
    },
  );

  // A rigid fit follows the diameters its model is made in: FENZA by 0,3, TORVEK by 0,4, NERIO DS by 0,5 mm.
  test.each([
    ["rigid:fenza", 9.6, 9.9],
    ["rigid:torvek", 9.6, 10],
    ["rigid:nerio_ds", 9.5, 10],
  ] as const)("of a %s lens of %s mm whose wearer loses it is %s mm, which is made", (model, from, to) => {
    const lens = lensOf(model, { baseCurve: 7.8, sphere: -2, totalDiameter: from, addition: 2 });
    const lost = { answers: { lrpg: { answers: { lostLenses: true } } } };
    const { proposed } = concludeEye(examine(lens, lost));
    expect(parameterValues(proposed.parameters)[PARAM.totalDiameter]).toBe(to);
    expect(unmadeChanges(lens, proposed)).toEqual([]);
  });

  // A Solance progressive takes the near over-refraction into its addition only for a near complaint with a
  // good translation: a bad translation is mended by the diameter, not by more addition.
  test.each([
    [{ vp: true, translation: "good" }, 2.75],
    [{ vp: true, translation: "bad" }, 2],
    [{}, 2],
  ])(
    "of a Solance progressive of addition 2 with a near over-refraction of +0.75 and %j has addition %s",
    (answers, addition) => {
      const lens = lensOf("rigid:solance_prog_ds", {
        baseCurve: 7.8,
        sphere: -2,
        totalDiameter: 9.5,
        addition: 2,
      });
      const outcome = concludeEye(
        examine(lens, { overRef: { add: 0.75 }, answers: { solance: { answers } } }),
      );
      expect(parameterValues(outcome.proposed.parameters)[PARAM.addition]).toBe(addition);
    },
  );

  test("is the one applied when its changes are, in whatever order its tools come", () => {
    const fit = [[PARAM.totalDiameter, 9.8] as const];
    const power = [[PARAM.sphere, -3.5] as const];
    expect(sameToolChanges({ lrpg: fit, rigid: power }, { rigid: power, lrpg: fit, vmx: [] })).toBe(true);
    expect(sameToolChanges({ lrpg: fit }, { lrpg: fit, rigid: power })).toBe(false);
    expect(sameToolChanges({ lrpg: [[PARAM.totalDiameter, 9.9]] }, { lrpg: fit })).toBe(false);
    expect(sameToolChanges({ lrpg: fit }, undefined)).toBe(false);
  });

  test("is typed within the ranges of a refraction, with an addition that may come down", () => {
    expect(OVER_REFRACTION_RANGES).toEqual({
      sphere: { min: -30, max: 30 },
      cyl: { min: -15, max: 15 },
      axis: { min: 0, max: 180 },
      add: { min: -4, max: 4 },
    });
  });
});
