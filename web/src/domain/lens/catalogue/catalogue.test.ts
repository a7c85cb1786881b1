import { expect, test } from "vitest";
import { PARAM, parameterKey } from "../record/lens-record";
import { LENS_FAMILIES } from "../record/lens-type";
import { listOf } from "../test-support";
import { catalogue, catalogue_by_family } from "./catalogue";
import { lens_parameters_for, lens_problems } from "./entered-lens";
import { family_badge, lens_summary, model_label } from "./model-display";
import { model_picture, PICTURE_KEYS } from "./model-pictures";
import {
  check_parameter_value,
  lens_range_problems,
  made_value_problem,
  out_of_range_text,
  parameter_choices,
} from "./parameter-bounds";
import { parameter_groups } from "./parameter-groups";
import { material_id } from "./rigid-materials";

const VMXM = "lens:orthok:vmxm";

test("every model has bounds for its main radii, powers and diameter", () => {
  expect(LENS_FAMILIES.map((family) => catalogue_by_family(family).length)).toEqual([10, 77, 10]);
  const withDefaults: string[] = [PARAM.addition, PARAM.cylinderAxis, PARAM.favor_myopia_control];
  const unbounded = catalogue().flatMap(({ id, main, bounds }) =>
    main.filter((name) => !bounds[name] && !withDefaults.includes(name)).map((name) => `${id} ${name}`),
  );
  expect(unbounded).toEqual([]);
});

test("the catalogue is sorted by label, whatever the case", () => {
  expect(
    catalogue()
      .slice(0, 6)
      .map(({ label }) => label),
  ).toEqual(["DODEV", "DOREVA", "Falore Flex", "Falore Flex DT", "Falore Flex TE", "FENZA"]);
});

test("models are named and summed up", () => {
  const ids = [
    "vmxm",
    "lens:orthok:vmxt",
    "lens:nerio:ds",
    "lens:rigid:vantor_k",
    "lens:rigid:unknown_model",
  ];
  expect(ids.map(model_label)).toEqual(["VMXM", "VODO", "NERIO DS", "Vantor K", "Unknown Model"]);
  const parameters = listOf({ totalDiameter: 9.5, sphere: -2, baseCurve: 7.8 });
  expect(lens_summary({ model: "lens:rigid:nerio_ds", parameters }, 2)).toBe("NERIO DS · r07,8 Sph−2");
});

test.each([
  ["lens:orthok:vmx_duruzuzodo_sph", "myopia"],
  ["lens:rigid:nerio_zym_ti", "myopia"],
  ["lens:orthok:vodo_near", "orthok"],
  ["lens:soft:ilvo_t", "progressive"],
  ["lens:rigid:nerio_ds", "single"],
])("%s wears the badge %s", (id, badge) => expect(family_badge(id).id).toBe(badge));

test("forms order their parameters and hide the staff's from others", () => {
  const keys = (names: string[]) => names.map(parameterKey).join(" ");
  const { main, secondary } = parameter_groups(VMXM);
  expect(keys(main)).toBe("kParameter mParameter pParameter totalDiameter favor_myopia_control");
  expect(keys(secondary)).toBe("backOpticalZoneDiameter centreThicknessComplement complementaryPower");
  expect(parameter_groups(VMXM, true).secondary).toHaveLength(9);
});

test.each([
  [VMXM, "totalDiameter", [9.6, 9.8, 10, 10.2, 10.4, 10.6, 10.8, 11, 11.2, 11.4, 11.6, 11.8, 12]],
  ["lens:soft:sovra_s", "totalDiameter", [13.8, 14.3, 14.8]],
  ["lens:rigid:wetrix", "totalDiameter", [8.5, 9.5]],
  ["lens:rigid:nerio_ds", "sphere", null],
  ["lens:rigid:nerio_ds", "prism", null],
])("%s offers for %s: %j", (id, name, choices) => expect(parameter_choices(id, name)).toEqual(choices));

test.each([
  [-0.75, { level: "error", message: "Hors fabrication : minimum −0,5" }],
  [-0.5, { level: "warning", message: "Inhabituel : en dessous de 0" }],
  [8, null],
  [8.5, { level: "warning", message: "Inhabituel : au-dessus de 8" }],
])("an M of %d is judged %j", (value, check) =>
  expect(check_parameter_value(VMXM, PARAM.mParameter, value)).toEqual(check),
);

// The ranges are the catalogue's manufacturing bounds, the field's where a row has none; ends are taken.
test.each<[string, string, number, string | null]>([
  ["lens:orthok:vmxt", "kParameter", 20, "K 20 hors fabrication (de 6,7 à 8,9)"],
  ["lens:orthok:vmxt", "kParameter", -3, "K −3 hors fabrication (de 6,7 à 8,9)"],
  ["lens:orthok:vmxt", "kParameter", 8.9, null],
  ["lens:orthok:vmxt", "kParameter", 6.7, null],
  ["lens:orthok:vmxt", "cParameter", 62.75, "C 62,75 hors fabrication (de −0,5 à 5)"],
  ["lens:orthok:vmxt", "mParameter", -59.75, "M −59,75 hors fabrication (de −0,5 à 9)"],
  [VMXM, "totalDiameter", 25, "OT 25 hors fabrication (de 9,5 à 12,1)"],
  ["lens:rigid:nerio_ds", "baseCurve", 20, "r0 20 hors fabrication (de 6,9 à 8,9)"],
  ["lens:rigid:fenza_te", "cylinder", -5.25, "Cyl −5,25 hors fabrication (de −5 à 0)"],
  ["lens:rigid:fenza_te", "cylinder", -5, null],
  ["lens:soft:zymora_silicone", "sphere", 3, "Sph 3 hors fabrication (de −18 à 2,75)"],
  ["lens:rigid:nerio_ds", "cylinderAxis", 181, "Axe cyl 181 hors fabrication (de 0 à 180)"],
  // Myopia control is a tick: on or off.
  [VMXM, "favor_myopia_control", 5, "Ctrl myopie 5 : 1 (oui) ou 0 (non)"],
  [VMXM, "favor_myopia_control", 0.5, "Ctrl myopie 0,5 : 1 (oui) ou 0 (non)"],
  [VMXM, "favor_myopia_control", 1, null],
  [VMXM, "favor_myopia_control", 0, null],
  // The near segment takes one of three shares of the intermediate height, numbered 0, 1 and 2.
  ["lens:rigid:solance_prog_ds", "segmentsHeightDistribution", 3, "Répartition VI/VP 3 : 0, 1 ou 2"],
  ["lens:rigid:solance_prog_ds", "segmentsHeightDistribution", 1.5, "Répartition VI/VP 1,5 : 0, 1 ou 2"],
  ["lens:rigid:solance_prog_ds", "segmentsHeightDistribution", 2, null],
  ["lens:rigid:unknown", "sphere", 100, null],
])("%s %s at %d: %s", (model, key, value, text) =>
  expect(out_of_range_text(model, PARAM[key as keyof typeof PARAM], value)).toBe(text),
);

test("a lens's values outside its model's ranges are listed in its order, 8.90 on 8.9 as within", () => {
  const lens = { model: "lens:orthok:vmxt", parameters: listOf({ kParameter: 20, mParameter: -59.75 }) };
  expect(lens_range_problems(lens)).toEqual([
    "K 20 hors fabrication (de 6,7 à 8,9)",
    "M −59,75 hors fabrication (de −0,5 à 9)",
  ]);
  // In binary these fall just outside: 8.900000000000002 and −0.5000000000000001.
  const sums = listOf({ kParameter: 12.96 - 4.06, mParameter: -1.08 + 0.58 });
  expect(lens_range_problems({ ...lens, parameters: sums })).toEqual([]);
});

test("an entered lens is checked, and an unticked myopia control counts as 0", () => {
  expect(lens_problems("lens:rigid:nerio_ds", { [PARAM.baseCurve]: 7, [PARAM.totalDiameter]: 13 })).toEqual([
    "À saisir : Sph",
    "OT : hors fabrication : maximum 11,5",
  ]);
  const solance = {
    [PARAM.baseCurve]: 7.8,
    [PARAM.sphere]: -2,
    [PARAM.totalDiameter]: 9,
    [PARAM.addition]: 2,
  };
  expect(
    lens_problems("lens:rigid:solance_prog_ds", { ...solance, [PARAM.segmentsHeightDistribution]: 3 }),
  ).toEqual(["Répartition VI/VP : hors fabrication : 0, 1 ou 2"]);
  // A back toric lens's steep radius, typed flatter than its flat one.
  const backToric = { [PARAM.baseCurve]: 7.8, [PARAM.sphere]: -2, [PARAM.totalDiameter]: 9.9 };
  expect(lens_problems("lens:rigid:nerio_vantor_ti", { ...backToric, [PARAM.steepBaseCurve]: 7.9 })).toEqual([
    "r0s (7,90) doit être inférieur ou égal à r0 (7,80) : le méridien serré est le plus cambré.",
  ]);
  expect(lens_problems("lens:rigid:nerio_vantor_ti", { ...backToric, [PARAM.steepBaseCurve]: 7.8 })).toEqual(
    [],
  );
  expect(
    lens_parameters_for(VMXM, { [PARAM.mParameter]: 2.254, [PARAM.addPrism]: 1, [PARAM.kParameter]: null }),
  ).toEqual(listOf({ mParameter: 2.25, favor_myopia_control: 0 }));
});

// A DOREVA lens that is made: Ø 13.8, 14.2 or 14.6, r0 7.7 to 9.8 by 0.3, and the near levels P1 to P3.
const DOREVA = {
  [PARAM.baseCurve]: 8.6,
  [PARAM.sphere]: -2,
  [PARAM.cylinder]: -1.25,
  [PARAM.cylinderAxis]: 90,
  [PARAM.addition]: 1,
  [PARAM.totalDiameter]: 14.2,
};

test("an entered soft lens between the sizes its family is made in is refused", () => {
  const between = { [PARAM.baseCurve]: 8.4, [PARAM.addition]: 1.5, [PARAM.totalDiameter]: 14.4 };
  expect(lens_problems("lens:soft:ilvo_tt", { ...DOREVA, ...between })).toEqual([
    "r0 8,4 hors fabrication (7,7, 8, 8,3, 8,6, 8,9, 9,2, 9,5 ou 9,8)",
    "Add 1,5 hors fabrication (1, 2 ou 3)",
    "OT 14,4 hors fabrication (13,8, 14,2 ou 14,6)",
  ]);
  const ends = { [PARAM.baseCurve]: 9.8, [PARAM.addition]: 3, [PARAM.totalDiameter]: 13.8 };
  expect(lens_problems("lens:soft:ilvo_tt", { ...DOREVA, ...ends })).toEqual([]);
});

test("an entered value that the lens would not keep as typed is refused, not saved rounded", () => {
  // 8.425 would be kept as 8.43, and an axis of 90.5° cannot be marked on a toric lens.
  expect(lens_problems("lens:soft:ilvo_tt", { ...DOREVA, [PARAM.cylinderAxis]: 90.5 })).toEqual([
    "Axe cyl 90,5 : pas un nombre entier",
  ]);
  expect(lens_problems("lens:soft:ilvo_tt", DOREVA)).toEqual([]);
  const nerio = { [PARAM.baseCurve]: 8.425, [PARAM.sphere]: -3.125, [PARAM.totalDiameter]: 9.5 };
  expect(lens_problems("lens:rigid:nerio_ds", nerio)).toEqual([
    "r0 8,425 : 2 décimales au plus",
    "Sph −3,125 : 2 décimales au plus",
  ]);
});

// Each from the model's table: its step counted from the field's minimum, or from 0 where the field stands for
// any diameter (5 to 25); the ends of the range are made; a soft lens's sizes are a list; the corneal axis and
// the offsets are open.
test.each<[string, string, number, string | null]>([
  ["lens:orthok:vmxm", PARAM.totalDiameter, 10.65, "OT 10,65 hors fabrication (par pas de 0,2)"],
  ["lens:orthok:vmxm", PARAM.totalDiameter, 10.7, "OT 10,7 hors fabrication (par pas de 0,2)"],
  ["lens:orthok:vmxm", PARAM.totalDiameter, 10.6, null],
  ["lens:orthok:vmxm", PARAM.totalDiameter, 9.5, null],
  ["lens:orthok:vmxm", PARAM.totalDiameter, 12.1, null],
  ["lens:orthok:vmxm", PARAM.mParameter, -0.25, null],
  ["lens:orthok:vmxt", PARAM.cParameter, 1.1, "C 1,1 hors fabrication (par pas de 0,25)"],
  ["lens:rigid:nerio_vantor", PARAM.totalDiameter, 10, "OT 10 hors fabrication (par pas de 0,3)"],
  ["lens:rigid:nerio_vantor", PARAM.totalDiameter, 9.9, null],
  ["lens:rigid:wetrix", PARAM.totalDiameter, 9, "OT 9 hors fabrication (par pas de 1)"],
  ["lens:rigid:wetrix", PARAM.totalDiameter, 8.5, null],
  ["lens:rigid:torvek", PARAM.addition, 1.75, "Add 1,75 hors fabrication (par pas de 0,5)"],
  ["lens:rigid:fenza_te", PARAM.cylinderAxis, 92, "Axe cyl 92 hors fabrication (par pas de 5)"],
  ["lens:rigid:fenza_te", PARAM.cylinder, -1.1, "Cyl −1,1 hors fabrication (par pas de 0,25)"],
  ["lens:rigid:jubra_comfort_ti", PARAM.cornealAxis, 92, null],
  ["lens:rigid:vantor_k", PARAM.totalDiameter, 10.1, "OT 10,1 hors fabrication (par pas de 0,2)"],
  ["lens:rigid:nerio_ds", PARAM.backOpticalZoneDiameter, -0.37, null],
  ["lens:soft:ilvo_tt", PARAM.baseCurve, 7.7, null],
  [
    "lens:soft:ilvo_tt",
    PARAM.baseCurve,
    7.8,
    "r0 7,8 hors fabrication (7,7, 8, 8,3, 8,6, 8,9, 9,2, 9,5 ou 9,8)",
  ],
  ["lens:soft:sovra_t", PARAM.cylinderAxis, 92, null],
])("%s %s at %d between the values the model is made in: %s", (model, name, value, text) => {
  expect(made_value_problem(model, name, value)).toBe(text);
});

// A soft lens's sizes are its family's list, and the corneal axis is measured: neither follows a step.
test("every value a picker offers is made, and none halfway between two of them", () => {
  const stepped = catalogue().filter(({ family }) => family !== "soft");
  const wrong = stepped.flatMap(({ id, bounds }) =>
    Object.keys(bounds).flatMap((name) => {
      if (name === PARAM.cornealAxis) return [];
      const choices = parameter_choices(id, name) ?? [];
      return choices.flatMap((value, i) => {
        const halfway = i > 0 ? (value + choices[i - 1]) / 2 : null;
        return [
          ...(made_value_problem(id, name, value) === null ? [] : [`${id} ${name} ${value}`]),
          ...(halfway === null || made_value_problem(id, name, halfway) ? [] : [`${id} ${name} ${halfway}`]),
        ];
      });
    }),
  );
  expect(wrong).toEqual([]);
});

test("an entered lens between two of its model's steps cannot be saved", () => {
  const values = { [PARAM.baseCurve]: 7.83, [PARAM.sphere]: -2, [PARAM.totalDiameter]: 9.65 };
  expect(lens_problems("lens:rigid:nerio_ds", values)).toEqual([
    "r0 7,83 hors fabrication (par pas de 0,05)",
    "OT 9,65 hors fabrication (par pas de 0,5)",
  ]);
});

test("a material is known by its rigid id or its key", () => {
  expect(
    ["boston_xo_100", "multifocal:material:pmma", "rigid_material:boston_xo_100"].map(material_id),
  ).toEqual(["single_vision:material:boston_xo_100", "multifocal:material:pmma", null]);
});

test.each([
  ["lens:orthok:vmxht_near", "VMX HT Near"],
  ["lens:orthok:vodo", "VMX T"],
  ["lens:orthok:vmxt", null],
  ["lens:rigid:solance_prog_ds_te", "Solance progressive"],
  ["lens:rigid:nerio_vantor_bito", "NERIO Vantor"],
  ["lens:rigid:nerio_bito", "NERIO Bito"],
  ["lens:rigid:nerio_as_xl_te", "NERIO AS XL"],
  ["lens:rigid:nerio_zym_ti", "NERIO Zymora"],
  ["lens:rigid:kymo", null],
])("%s is drawn as %s", (model, caption) => {
  expect(model_picture(model)?.caption ?? null).toBe(caption);
});

test("each drawing is that of some model, of the catalogue or of the platform's computation", () => {
  const models = [...catalogue().map(({ id }) => id), "lens:orthok:vodo"];
  const drawn = new Set(models.map((id) => model_picture(id)?.key));
  expect(PICTURE_KEYS.filter((key) => !drawn.has(key))).toEqual([]);
});
