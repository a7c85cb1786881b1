import { describe, expect, test } from "vitest";
import { keysOf } from "../catalogue/data/rows";
import { type EngineEye, eye_from_measures } from "../engine/eye";
import { calculable_model } from "../models/calculable-models";
import { lastSegment } from "../record/ids";
import { EYE, listOf } from "../test-support";
import { isChild, wearerAge } from "./age";
import { ORTHOK_LISTS } from "./orthok-lists";
import { type OrthoKTreeInput, orthok_toricity, suggest_orthok_models } from "./orthok-tree";
import { MYOPIA_CONTROL_GEOMETRY, read_fitter_preferences } from "./preferences";
import { RIGID_LISTS } from "./rigid-lists";
import { suggest_rigid_models } from "./rigid-tree";
import { SOFT_LISTS } from "./soft-lists";
import { suggest_soft_models } from "./soft-tree";
import { suggest_models } from "./suggest-models";
import { modelIdsOf } from "./suggestion";

const today = new Date("2025-06-15T12:00:00Z");
const eyeWith = (changes: EngineEye) => ({ ...eye_from_measures(EYE), addition: 0, ...changes });

test("every list names calculable models, each once", () => {
  const lists = [
    ...Object.values(SOFT_LISTS).map((list) => modelIdsOf("soft", list)),
    ...Object.values(ORTHOK_LISTS).map((list) => modelIdsOf("orthok", list)),
    ...Object.values(RIGID_LISTS)
      .flatMap(Object.values)
      .map((list) => modelIdsOf("rigid", list)),
  ];
  for (const ids of lists) expect([...new Set(ids)].filter(calculable_model)).toEqual(ids);
});

test("age turns on the birthday", () => {
  expect(
    ["2008-06-15T00:00:00", "2008-06-16", "2008-05-31", null].map((date) => wearerAge(date, today)),
  ).toEqual([17, 16, 17, 50]);
  expect(() => wearerAge("15/06/2008")).toThrow(
    "Date de naissance illisible : « 15/06/2008 » (attendu AAAA-MM-JJ).",
  );
  expect(["2008-06-16", "2008-06-15", "hier"].map((date) => isChild(date, today))).toEqual([
    true,
    false,
    false,
  ]);
  // A day the calendar does not have is no birth date: no age, and not a child's.
  for (const date of ["2015-13-45", "2015-02-29"]) {
    expect(() => wearerAge(date, today)).toThrow("Date de naissance illisible");
    expect(isChild(date, today)).toBe(false);
  }
});

test("only unscoped, non-empty preferences count", () => {
  const preferences = read_fitter_preferences([
    { key: "favor_myopia_control", value: "favor_myopia_control:true" },
    { key: "solance_progressive_biometry", scope: "account", value: "x:true" },
    { key: "multifocal:model", value: 3 },
  ]);
  expect(preferences).toMatchObject({
    favorMyopiaControl: true,
    solanceProgressiveBiometry: false,
    multifocalFamily: "",
  });
});

describe("the soft tree", () => {
  test.each<[EngineEye, string, string]>([
    [{ sphere: -2, cylinder: -0.5 }, "1995-01-01", "ListSovraSSovraT"],
    [{ cylinder: 0, myopiaControl: true }, "1995-01-01", "ListSovraSZym"],
    [{ cylinder: -1.5 }, "January 2, 2010", "ListZymTorSovraTZymSovraS"],
    [{ sphere: 0, cylinder: -0.25 }, "2010-01-01", "ListSovraS"],
    [{ cylinder: -1.5, addition: 0.75 }, "", "ListDOREVASovraTorNearSovraTorDisDODEVSovraNearSovraDis"],
  ])("takes %j born %s to %s", (eye, birthDate, list) => {
    expect(suggest_soft_models({ eye: eyeWith(eye), birthDate, today }).suggestionsName).toBe(list);
  });

  test("reports what it lacks", () => {
    expect(suggest_soft_models({ eye: eyeWith({ cylinder: null, vertexDistance: null }) })).toMatchObject({
      suggestionsName: "CompleteList",
      isTreeSuccess: false,
      missingParameters: ["cylindre", "vertexDistance"],
    });
  });
});

describe("the ortho-K tree", () => {
  function suggest(eye: EngineEye, input: OrthoKTreeInput, steepP = 7.7) {
    const toricityProbe = () => listOf({ pParameter: 7.8, steepPParameter: steepP });
    const { suggestions } = suggest_orthok_models(
      { eye: eyeWith(eye), role: "optician", age: 30, ...input },
      { toricityProbe },
    );
    return suggestions.map(({ model }) => lastSegment(model));
  }

  test.each<[EngineEye, OrthoKTreeInput, keyof typeof ORTHOK_LISTS | null]>([
    [{ sphere: -5 }, { age: 12 }, "List_VMXM_VMXDuruzuzodo"],
    [{ sphere: -4 }, { age: 12, role: "adapter" }, "List_VMXDuruzuzodo_VMXM"],
    [{}, { age: 12, geometry: MYOPIA_CONTROL_GEOMETRY.vmxm }, "List_VMXM_VMXDuruzuzodo"],
    [{}, { age: 16, geometry: "other" }, null],
    [{}, { role: "demo" }, null],
    [{ sphere: 1 }, {}, "ListVMXH"],
    [{ sphere: 1 }, { role: "tavrelis" }, "List_VMXH_VMXM_VMXDuruzuzodo"],
    [{ sphere: 0 }, { role: "tavrelis", age: 14 }, "List_VMXDuruzuzodo_VMXM_VMXH"],
    [{ sphere: -1, eccentricity: -0.1 }, { role: "tavrelis" }, "List_VMXM_VMXDuruzuzodo"],
    [{ eccentricity: -0.1 }, {}, "CompleteList"],
    [{ addition: 0.75 }, { distantVisionDominant: true }, "ListVMXM"],
    [{ addition: 0.75, sphere: 0 }, {}, "List_VMXHNear_VMXH"],
  ])("takes %j with %j to %s", (eye, input, list) => {
    expect(suggest(eye, input)).toEqual(list ? keysOf(ORTHOK_LISTS[list]) : []);
  });

  test("puts the toric models first from 0.15 mm between P and Pp", () => {
    // P 7.80: P' 7.65 is 0.15 apart, though binary subtraction gives 0.1499…; 7.66 is 0.14 apart.
    expect(suggest({}, {}, 7.65)).toEqual(["vmxt", "vmxm", "vmx_duruzuzodo_te", "vmx_duruzuzodo_sph"]);
    expect(suggest({}, {}, 7.66)).toEqual(["vmxm", "vmxt", "vmx_duruzuzodo_sph", "vmx_duruzuzodo_te"]);
    const eyes = [
      { ...EYE, kSteep: 7.75 },
      { ...EYE, kSteep: 7.5 },
      { ...EYE, eccentricity: null },
    ];
    expect(eyes.map(orthok_toricity)).toEqual([false, true, null]);
  });
});

describe("the rigid tree", () => {
  // On a Kf of 7.8 a corneal toricity of 0.1 mm is 0.56 D, and a lens toricity of 0.2 mm needs about 1.3 D.
  test.each([
    [7.7, -0.5, "List1u"],
    [7.56, -1.5, "List2u"],
    [7.55, -1, "List3u"],
    [7.55, 0, "List4u"],
    [7.55, -3, "List5u"],
    [7.5, -2, "List6u"],
    [7.5, 0, "List7u"],
    [7.3, -3, "List8u"],
    [7.3, -1, "List9u"],
  ])("takes a Ks of %d and a cylinder of %d to %s", (steepKParameter, cylinder, list) => {
    expect(suggest_rigid_models({ eye: eyeWith({ sphere: 0, cylinder, steepKParameter }) }).listName).toBe(
      list,
    );
  });

  describe("on the edges of its toricities", () => {
    // The cylinder at the cornea that a lens of index 1.429 cut to Kf − toricity corrects, axes along K.
    const eyeOf = (kFlat: number, kSteep: number, toricity: number) =>
      eyeWith({
        sphere: 0,
        cylinder: 429 / kFlat - 429 / (kFlat - toricity),
        vertexDistance: 0,
        refractionAxis: 180,
        keratometryAxis: 180,
        kParameter: kFlat,
        steepKParameter: kSteep,
      });
    const listFor = (kFlat: number, kSteep: number, toricity: number) =>
      suggest_rigid_models({ eye: eyeOf(kFlat, kSteep, toricity) }).listName;

    test.each([
      // Corneal toricity 0.24 / 0.25 / 0.29 / 0.30 with a low lens toricity: A, C, C, F.
      [7.76, 0.15, "List1u"],
      [7.75, 0.15, "List3u"],
      [7.71, 0.15, "List3u"],
      [7.7, 0.15, "List7u"],
      // 0.295 is a half, which goes to the even 0.30, however binary subtraction writes it.
      [7.705, 0.15, "List7u"],
      // Band 3 with a lens toricity of exactly 0.20, which is high: G; band 3 then 4 with 0.25: G, I.
      [7.7, 0.2, "List6u"],
      [7.61, 0.25, "List6u"],
      [7.6, 0.25, "List8u"],
    ])("Kf 8.00, Ks %d and a lens toricity of %d give %s", (kSteep, toricity, list) => {
      expect(listFor(8, kSteep, toricity)).toBe(list);
    });

    test("a lens toricity of 0.20 is high wherever binary subtraction puts it", () => {
      // Kf from 7.00 to 8.50 by 0.05, each with a corneal toricity of 0.32 (band 3).
      const kFlats = Array.from({ length: 31 }, (_, step) => 700 + 5 * step);
      const lists = kFlats.map((kFlat) => listFor(kFlat / 100, (kFlat - 32) / 100, 0.2));
      expect(lists).toEqual(kFlats.map(() => "List6u"));
    });
  });

  test("follows the addition, myopia control and the fitter's preference", () => {
    const first = (eye: EngineEye, input = {}) =>
      lastSegment(suggest_rigid_models({ eye: eyeWith(eye), ...input }).suggestions[0].model);
    expect([
      first({ myopiaControl: true }, { age: 25 }),
      first({ myopiaControl: true }, { age: 26 }),
      first({}, { singleVisionFamily: "e3194f6d-27b8-4a05-9c72-b81f5d30a6c4" }),
      first({ addition: 1 }, { singleVisionFamily: "single_vision:model:nerio_ds" }),
      first({ addition: 1 }, { multifocalFamily: "multifocal:model:solance_prog_as" }),
    ]).toEqual(["nerio_zym", "nerio_vantor", "nerio_ds", "torvek", "solance_prog_as"]);
  });

  test("does not decide on an internal astigmatism of exactly −0.75", () => {
    const result = suggest_rigid_models({
      eye: eyeWith({ cylinder: -0.75, vertexDistance: 0, steepKParameter: 7.8 }),
    });
    expect([
      result.listName,
      result.suggestions.length,
      result.suggestions.filter((s) => s.isCalculable).length,
    ]).toEqual(["CompleteList", 77, 23]);
  });
});

test("the pages get ranked calculable models, or the whole family when the tree fails", () => {
  const presbyope = { ...EYE, kSteep: 7.8, addition: 2, distantVisionDominant: true };
  expect(suggest_models("orthok", presbyope)).toEqual({
    models: ["lens:orthok:vmxm", "lens:orthok:vmxt"],
    treeSuccess: true,
  });
  expect(
    suggest_models("soft", EYE, { birthDate: `${new Date().getFullYear() - 10}-01-01` }).models[0],
  ).toContain("zymora");
  expect(suggest_models("soft", EYE, { birthDate: "2015-13-45" }).treeSuccess).toBe(false);
  const failed = suggest_models("rigid", EYE, { birthDate: "hier" });
  expect([failed.treeSuccess, failed.models.length]).toEqual([false, 24]);
});
