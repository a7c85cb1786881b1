import { describe, expect, test } from "vitest";
import type { RawMeasures } from "../measures/measures";
import { CALCULABLE_MODELS, VANTOR_K } from "../models/calculable-models";
import { PARAM, parameterValues } from "../record/lens-record";
import { EYE, listOf, valuesOf } from "../test-support";
import { apply_edit, recompute_after_edit } from "./edits";
import { compute_first_lens, firstLensComputer } from "./first-lens";
import { minimal_fixed_parameters } from "./minimal-fixed";
import { model_parameters } from "./model-parameters";
import { vantor_k_explanation, vantor_k_lens } from "./vantor-k";

const DS = "lens:rigid:nerio_ds";
const TI = "lens:rigid:nerio_vantor_ti";
const lensOf = (values: Record<string, number>) => ({ parameters: listOf(values) });

describe("a first lens", () => {
  test.each<[string, RawMeasures]>([
    ...CALCULABLE_MODELS.map(({ id }): [string, RawMeasures] => [id, { ...EYE, conePosition: "centered" }]),
    ["lens:rigid:wolde", EYE],
    [DS, { kFlat: 7.8 }],
  ])(
    "of %s, computed again and again around other values, is each time the lens computed alone",
    (id, eye) => {
      const computed = parameterValues(compute_first_lens(id, eye).lens?.parameters);
      const names = model_parameters(id);
      const givens = [
        {},
        ...names.map((name) => ({ [name]: (computed[name] ?? 0) + 0.3 })),
        Object.fromEntries(names.map((name) => [name, (computed[name] ?? 0) - 0.2])),
        {},
      ];
      const again = firstLensComputer(id, eye);
      for (const given of givens) expect(again(given)).toEqual(compute_first_lens(id, eye, {}, given));
    },
  );

  test("lists the model's defaults and the given values, then what was computed around them", () => {
    expect(compute_first_lens(TI, EYE, { material: "pmma" }, { [PARAM.baseCurve]: 7.9 }).lens).toEqual({
      model: TI,
      type: "lens:type:rigid",
      material: "single_vision:material:pmma",
      parameters: listOf({ totalDiameter: 9.9, baseCurve: 7.9, steepBaseCurve: 7.7, sphere: -2.5 }),
    });
  });

  test.each([DS, "lens:orthok:vmxt", "lens:soft:sovra_t", VANTOR_K])(
    "of %s is the same for a plus cylinder",
    (id) => {
      const eye = { ...EYE, conePosition: "centered" };
      const minus = compute_first_lens(id, { ...eye, sphere: -1.5, cylinder: -1.5, axis: 180 });
      expect(minus.error).toBeNull();
      expect(compute_first_lens(id, { ...eye, sphere: -3, cylinder: 1.5, axis: 90 })).toEqual(minus);
    },
  );

  test.each([
    ["lens:rigid:wolde", EYE, "Ce modèle n'est pas calculé par Orvane."],
    [DS, { kFlat: 7.8 }, "Kératométrie manquante (Kf et Ks)."],
    ["lens:soft:ilvo_t", EYE, "Missing Add parameter"],
    [VANTOR_K, EYE, "Indiquez la position du cône (centré ou décentré) : elle fixe le Ro."],
    [
      VANTOR_K,
      { kFlat: 9, kSteep: 8.9, conePosition: "decentered" },
      "Ro 8,85 hors de la gamme Vantor K (5,10 à 8,50).",
    ],
  ])("of %s fails with a text", (id, measures, error) =>
    expect(compute_first_lens(id, measures)).toEqual({ lens: null, error }),
  );
});

// A toric lens's axis is the cornea's too: without it none is made up, at 0 or turned to 90.
test.each<[string, RawMeasures, string | null]>([
  ["lens:rigid:nerio_ds_te", { ...EYE, keratoAxis: null }, "l'axe kératométrique n'est pas renseigné"],
  ["lens:rigid:nerio_ds_te", { ...EYE, kSteep: 7.8, keratoAxis: null }, null],
  ["lens:rigid:nerio_ds", { ...EYE, cylinder: -1.25, axis: null, keratoAxis: null }, null],
])("%s on %j without an axis gives %s", (model, measures, error) => {
  const { lens, error: given } = compute_first_lens(model, measures);
  if (error) expect(given).toContain(error);
  else expect(lens).not.toBeNull();
});

describe("Vantor K", () => {
  const cone = { kFlat: 7.5, kSteep: 7.3, conePosition: "centered" };

  test("follows the cone, and explains itself", () => {
    expect(vantor_k_lens(cone).parameters).toEqual(listOf({ baseCurve: 7.5, sphere: 0, totalDiameter: 10 }));
    expect(valuesOf(vantor_k_lens({ ...cone, kFlat: 5.1, kSteep: 5 })).baseCurve).toBe(5.15);
    expect(vantor_k_explanation({ ...cone, conePosition: "decentered" })).toBe(
      "Règle Tavrelis, cône décentré : Ro = Km − 0,10 = 7,40 − 0,10 → 7,30 ; Ø 10,00 ; Sph = sphère à la cornée + 336/Kf − 336/Ro.",
    );
  });

  test("snaps an edited radius and recomputes the sphere for it", () => {
    const edit = recompute_after_edit(
      VANTOR_K,
      cone,
      lensOf({ baseCurve: 7.5, sphere: 2, totalDiameter: 9.6 }),
      PARAM.baseCurve,
      7.01,
    );
    expect(edit).toEqual({
      lens: lensOf({ baseCurve: 7, sphere: -3.25, totalDiameter: 9.6 }),
      error: null,
      kept: 7,
      recomputed: [PARAM.sphere],
    });
  });
});

describe("an edit", () => {
  const retouched = lensOf({ baseCurve: 7.8, sphere: -3.25, totalDiameter: 9.5 });

  test("recomputes all that depends on it, even values the lens held", () => {
    const lens = lensOf({ totalDiameter: 9.9, baseCurve: 7.75, steepBaseCurve: 7.7, sphere: -3.25 });
    const edit = recompute_after_edit(TI, EYE, lens, PARAM.totalDiameter, 10.8);
    expect(edit.recomputed).toEqual([PARAM.baseCurve, PARAM.steepBaseCurve, PARAM.sphere]);
    expect(valuesOf(edit.lens)).toEqual({
      totalDiameter: 10.8,
      baseCurve: 7.85,
      steepBaseCurve: 7.7,
      sphere: -2.75,
    });
    expect(recompute_after_edit(DS, EYE, retouched, PARAM.baseCurve, 7.83).kept).toBe(7.85);
    expect(recompute_after_edit(DS, EYE, retouched, PARAM.sphere, Number.NaN).error).toBe("Valeur invalide.");
  });

  test.each([85, 90, 35])("of a rigid lens's cylinder leaves its axis at %d°", (axis) => {
    const id = "lens:rigid:nerio_ds_te";
    const eye = { ...EYE, kSteep: 7.8, axis };
    const lens = lensOf(valuesOf(compute_first_lens(id, eye).lens));
    const edited = apply_edit(id, eye, lens, PARAM.cylinder, -1.25);
    const given = compute_first_lens(id, eye, {}, { [PARAM.cylinder]: -1.25 }).lens;
    expect([edited, given].map((result) => valuesOf(result).cylinderAxis)).toEqual([axis, axis]);
  });

  test("of K moves M by the tear lens", () => {
    const { lens } = compute_first_lens("lens:orthok:vmxm", EYE);
    const before = valuesOf(lens);
    const after = valuesOf(
      apply_edit("lens:orthok:vmxm", EYE, lensOf(before), PARAM.kParameter, before.kParameter + 0.1),
    );
    expect([after.mParameter, after.pParameter]).toEqual([before.mParameter - 0.5, before.pParameter]);
  });

  test.each([
    ["keeps the fitter's offset", DS, EYE, { baseCurve: 7.9 }, { baseCurve: 7.9, sphere: -2.75 }],
    [
      "shifts the sphere without an engine model",
      "lens:rigid:wolde",
      EYE,
      { baseCurve: 7.9 },
      { baseCurve: 7.9, sphere: -2.75 },
    ],
    [
      "sets the value alone when the engine fails",
      DS,
      {},
      { baseCurve: 7.9 },
      { baseCurve: 7.9, sphere: -3.25 },
    ],
    ["adds a new parameter", DS, EYE, { prism: 1.004 }, { baseCurve: 7.8, sphere: -3.25, prism: 1 }],
    ["ignores what is no number", DS, EYE, { sphere: Number.NaN }, { baseCurve: 7.8, sphere: -3.25 }],
  ])("%s", (_, id, measures, change, expected) => {
    const [{ name, value }] = listOf(change);
    expect(valuesOf(apply_edit(id, measures, retouched, name, value))).toEqual({
      totalDiameter: 9.5,
      ...expected,
    });
  });
});

test.each<[Record<string, number>, Record<string, number>]>([
  [{ baseCurve: 7.8, sphere: -3, totalDiameter: 9.5, addition: 2 }, {}],
  [{ sphere: -2.5, baseCurve: 7.9, totalDiameter: 10.8 }, { totalDiameter: 10.8 }],
  [
    { baseCurve: 7.9, sphere: -3, totalDiameter: 9.5 },
    { baseCurve: 7.9, sphere: -3 },
  ],
  [{ baseCurve: 7.8, sphere: -3, totalDiameter: 9.5, peripheralRadius1: 0.2 }, { peripheralRadius1: 0.2 }],
])("%j is reproduced by fixing %j", (values, fixed) => {
  expect(minimal_fixed_parameters(DS, EYE, lensOf(values))).toEqual(parameterValues(listOf(fixed)));
});
