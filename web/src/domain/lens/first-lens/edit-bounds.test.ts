import { describe, expect, test } from "vitest";
import { normalise_measures } from "../measures/measures";
import { PARAM } from "../record/lens-record";
import { EYE, listOf, valuesOf } from "../test-support";
import { edit_refusal } from "./edit-bounds";
import { compute_first_lens } from "./first-lens";

const MEASURES = normalise_measures(EYE);
const VODO = "lens:orthok:vmxt";

describe.each(["recompute", "follow"] as const)("an edit that the lens takes as a %s", (how) => {
  const { lens } = compute_first_lens(VODO, MEASURES);
  const refusal = (name: string, value: number) =>
    edit_refusal(lens ?? expect.unreachable(), MEASURES, name, value, how);

  test.each<[string, number, RegExp | null]>([
    // The catalogue's K is made from 6.7 to 8.9 mm, M from −0.5 to 9 D and C from −0.5 to 5 D.
    [PARAM.kParameter, 20, /^K 20 hors fabrication \(de 6,7 à 8,9\)$/],
    [PARAM.kParameter, -3, /^K −3 hors fabrication \(de 6,7 à 8,9\)$/],
    // A flatter K takes about 5 D a millimetre off M: 1.1 mm flatter than 7.8 leaves it below −0.5, and
    // C, which grows with the distance from K to K' (kept at 7.6), beyond 5.
    [
      PARAM.kParameter,
      8.9,
      /^K 8,9 donnerait C \d+(,\d+)? hors fabrication \(de −0,5 à 5\), M −\d+(,\d+)? hors fabrication \(de −0,5 à 9\)$/,
    ],
    [PARAM.kParameter, 7.9, null],
    [PARAM.mParameter, 9.25, /^M 9,25 hors fabrication \(de −0,5 à 9\)$/],
    [PARAM.totalDiameter, 12.1, null],
    // Made by 0,2 mm and 0,05 mm: a value between two steps is brought to one by the edit, as the engine does.
    [PARAM.totalDiameter, 10.65, null],
    [PARAM.kParameter, 7.83, null],
    // Offsets have ranges of their own: 0.4 mm more would close the alignment zones of a 10 mm lens.
    [PARAM.backFlatOpticalComplementaryDiameter, 6, /^Ozof 6 hors fabrication \(de −2,3 à 0,3\)$/],
    [PARAM.backSteepOpticalComplementaryDiameter, -2.3, null],
    [PARAM.addPrism, 3.25, /^Prisme ajouté 3,25 hors fabrication \(de 0 à 3\)$/],
    [PARAM.centreTearLayerThickness, -9, /^TLT −9 hors fabrication \(de −8 à 30\)$/],
  ])("%s at %d", (name, value, text) => {
    const refused = refusal(name, value);
    if (text) expect(refused).toMatch(text);
    else expect(refused).toBeNull();
  });
});

test("a lens already outside its ranges may be mended one value at a time", () => {
  const { lens } = compute_first_lens(VODO, MEASURES);
  const outside = {
    ...(lens ?? expect.unreachable()),
    parameters: listOf({ ...valuesOf(lens), cParameter: 7 }),
  };
  expect(edit_refusal(outside, MEASURES, PARAM.totalDiameter, 10.8, "follow")).toBeNull();
  expect(edit_refusal(outside, MEASURES, PARAM.cParameter, 5.25, "follow")).toBe(
    "C 5,25 hors fabrication (de −0,5 à 5)",
  );
});

test("a rigid base curve is held to its model's range, and a model the engine does not know to its own", () => {
  const nerio = { model: "lens:rigid:nerio_ds", parameters: listOf({ baseCurve: 7.8, sphere: -3 }) };
  expect(edit_refusal(nerio, MEASURES, PARAM.baseCurve, 20, "recompute")).toBe(
    "r0 20 hors fabrication (de 6,9 à 8,9)",
  );
  // Made in OT by 0,5 mm, which its engine takes as given.
  for (const how of ["recompute", "follow"] as const) {
    expect(edit_refusal(nerio, MEASURES, PARAM.totalDiameter, 10.2, how)).toBe(
      "OT 10,2 hors fabrication (par pas de 0,5)",
    );
    expect(edit_refusal(nerio, MEASURES, PARAM.totalDiameter, 10, how)).toBeNull();
  }
  const outsideTheEngine = { ...nerio, model: "lens:rigid:plimo" };
  expect(edit_refusal(outsideTheEngine, MEASURES, PARAM.totalDiameter, 10, "follow")).toBe(
    "OT 10 hors fabrication (9,8 seulement)",
  );
});

test("a toric lens the engine does not compute takes its axis in whole degrees, as it is ordered", () => {
  const fenza = {
    model: "lens:rigid:fenza_te",
    parameters: listOf({ baseCurve: 7.8, sphere: -2, cylinder: -1.25, cylinderAxis: 90, totalDiameter: 9.6 }),
  };
  for (const how of ["recompute", "follow"] as const) {
    const refusal = (value: number) => edit_refusal(fenza, MEASURES, PARAM.cylinderAxis, value, how);
    expect([90.5, 95].map(refusal)).toEqual(["Axe cyl 90,5 : pas un nombre entier", null]);
  }
});

test("a keratoconus lens is held to its rule's range, also where a retouch sets the value alone", () => {
  const cone = { ...MEASURES, conePosition: "centered" as const };
  const { lens } = compute_first_lens("lens:rigid:vantor_k", cone);
  for (const how of ["recompute", "follow"] as const) {
    expect(edit_refusal(lens ?? expect.unreachable(), cone, PARAM.baseCurve, 20, how)).toBe(
      "r0 20 hors fabrication (de 5,1 à 8,5)",
    );
    expect(edit_refusal(lens ?? expect.unreachable(), cone, PARAM.totalDiameter, 10.6, how)).toBe(
      "OT 10,6 hors fabrication (de 9,6 à 10,4)",
    );
  }
});

test("myopia control takes 1 or 0 on the card, which the engine would not refuse", () => {
  const measures = normalise_measures({ ...EYE, sphere: -3, myopiaControl: true });
  const { lens } = compute_first_lens("lens:orthok:vmxm", measures);
  for (const how of ["recompute", "follow"] as const) {
    const refusal = (value: number) =>
      edit_refusal(lens ?? expect.unreachable(), measures, PARAM.favor_myopia_control, value, how);
    expect([7, 0.5, -1, 0].map(refusal)).toEqual([
      "Ctrl myopie 7 : 1 (oui) ou 0 (non)",
      "Ctrl myopie 0,5 : 1 (oui) ou 0 (non)",
      "Ctrl myopie −1 : 1 (oui) ou 0 (non)",
      null,
    ]);
  }
});

// The card took them in silence, and the order then refused the lens.
test("a soft lens takes on the card only the sizes its family is made in", () => {
  const { lens } = compute_first_lens("lens:soft:sovra_s", MEASURES);
  for (const how of ["recompute", "follow"] as const) {
    const refusal = (name: string, value: number) =>
      edit_refusal(lens ?? expect.unreachable(), MEASURES, name, value, how);
    expect(refusal(PARAM.totalDiameter, 14)).toBe("OT 14 hors fabrication (13,8, 14,3 ou 14,8)");
    expect(refusal(PARAM.baseCurve, 8)).toBe(
      "r0 8 hors fabrication (7,5, 7,8, 8,1, 8,4, 8,7, 9, 9,3 ou 9,6)",
    );
    expect(refusal(PARAM.totalDiameter, 14.8)).toBeNull();
  }
});
