import { expect, test } from "vitest";
import type { Side } from "@/domain/side";
import { catalogue_entry } from "../catalogue/catalogue";
import { EYE, listOf } from "../test-support";
import { AVAILABILITY } from "./availability";
import { defaultColourFor, defaultMaterial, type MaterialContext } from "./default-material";
import { buildFromMeasures, checkGivenLens, type GivenLens } from "./lens-builders";
import { relatedId } from "./offered";
import { originNote } from "./origin-note";

const DS = "lens:rigid:nerio_ds";
const TORVEK = "lens:rigid:torvek";

test("88 models of the catalogue have materials", () => {
  expect([AVAILABILITY.size, [...AVAILABILITY.keys()].filter(catalogue_entry).length]).toEqual([88, 88]);
  const ids = ["lens:rigid:nerio_vantor_bito", "lens:rigid:jubra_other_x", DS, "lens:rigid:nothing_known"];
  expect(ids.map(relatedId)).toEqual([
    "lens:rigid:nerio_vantor",
    "lens:rigid:jubra_comfort3_plimo",
    null,
    null,
  ]);
});

test.each<[string, Side, MaterialContext, string]>([
  ["rigid:nerio_vantor", "OG", { child: true }, "single_vision:color:boston_xo2_141:blue"],
  ["rigid:nerio_ds", "OD", { presbyopic: true }, "single_vision:color:boston_es_18:light_blue"],
  ["rigid:nerio_ds", "OG", {}, "single_vision:color:boston_eo_58:gray"],
  ["rigid:torvek", "OG", {}, "multifocal:color:boston_es_18:light_blue"],
  ["rigid:wetrix", "OD", {}, "single_vision:color:boston_es_18:light_blue"],
  ["rigid:fenza_ti", "OD", { presbyopic: true }, "single_vision:color:boston_es_18:dark_blue"],
  ["rigid:sanvel_brevik", "OD", { child: true }, "single_vision:color:boston_eo_58:light_blue"],
  ["rigid:sanvel_brevik", "OD", { child: true, staff: true }, "single_vision:color:contamac_opt_26:blue"],
  ["orthok:vmxt", "OD", {}, "orthok_material:color:boston_xo_100:purple"],
  ["orthok:vmxm", "OG", {}, "orthok_material:color:boston_xo_100:blue"],
  ["soft:sovra_s", "OD", {}, "soft_material:color:sih:blue"],
])("%s %s for %j defaults to %s", (id, side, context, color) => {
  expect(defaultMaterial(`lens:${id}`, side, context)?.color).toBe(color);
});

test("the default colour goes with the default material only, in that material's form", () => {
  expect(defaultColourFor(TORVEK, "OD", "single_vision:material:boston_es_18")).toBe(
    "single_vision:color:boston_es_18:light_blue",
  );
  expect(defaultColourFor(TORVEK, "OD", "multifocal:material:pmma")).toBeNull();
});

test("a lens built from measures is complete", () => {
  expect(buildFromMeasures(DS, EYE, "OG", {}, "single_vision:material:boston_eo_58").lens).toEqual({
    model: DS,
    type: "lens:type:rigid",
    material: "single_vision:material:boston_eo_58",
    color: "single_vision:color:boston_eo_58:gray",
    parameters: listOf({ baseCurve: 7.8, sphere: -3, totalDiameter: 9.5 }),
  });
  expect(buildFromMeasures(DS, EYE, "OG", {}, "pmma").lens?.color).toBe("single_vision:color:pmma:blue");
  expect(buildFromMeasures("lens:orthok:vmxt", EYE, "OD").lens?.material).toBe(
    "orthok_material:boston_xo_100",
  );
});

test.each([
  ["lens:rigid:vantor_k", "Vantor K inconnue de Orvane, lentille gardée sur ce poste"],
  ["lens:rigid:nerio_vantor_bito", "Pas de matériau connu pour lens:rigid:nerio_vantor_bito"],
  ["lens:rigid:wolde", "Ce modèle n'est pas calculé par Orvane."],
])("%s cannot be built from measures", (id, error) =>
  expect(buildFromMeasures(id, EYE, "OD").error).toBe(error),
);

test("a lens computed with its steep radius flatter than its flat one is not built", () => {
  // NERIO Vantor TI takes r0s = Ks + 0.10, 7.80 on its 0.05 step, over the r0 of 7.75 that this nearly round
  // cornea is given: its flat radius would lie across the steep meridian.
  const round = { ...EYE, kFlat: 7.8, kSteep: 7.68 };
  expect(buildFromMeasures("lens:rigid:nerio_vantor_ti", round, "OD")).toEqual({
    lens: null,
    error: "r0s (7,80) doit être inférieur ou égal à r0 (7,75) : le méridien serré est le plus cambré",
  });
});

test("a lens computed beyond what its model is made in is not built", () => {
  // NERIO DS is made in r0 6.9 to 8.9 mm: a cornea of 9.6 mm calls for a flatter one.
  const flat = { ...EYE, kFlat: 9.6, kSteep: 9.5 };
  expect(buildFromMeasures(DS, flat, "OD")).toEqual({
    lens: null,
    error: expect.stringMatching(/^r0 9,\d+ hors fabrication \(de 6,9 à 8,9\)$/),
  });
});

const MAIN = { baseCurve: 7.6, totalDiameter: 9.6, sphere: -2, addition: 2 };
const GIVEN = { model: TORVEK, type: "lens:type:rigid", parameters: listOf({ ...MAIN, prism: 1 }) };

test("a given lens takes the model's form of its material and colour, and loses foreign parameters", () => {
  const given = {
    ...GIVEN,
    material: "single_vision:material:boston_eo_58",
    color: "single_vision:color:boston_eo_58:gray",
  };
  expect(checkGivenLens(given, "OD", EYE).lens).toEqual({
    ...GIVEN,
    material: "multifocal:material:boston_eo_58",
    color: "multifocal:color:boston_eo_58:gray",
    parameters: listOf(MAIN),
  });
});

// A value read with a trace of binary error is sent as the card, the order sheet and the letter show it.
test("a given lens is sent with its values to the hundredth as they are shown", () => {
  const given = {
    ...GIVEN,
    parameters: listOf({ ...MAIN, baseCurve: 7.6000001, totalDiameter: 9.5999999, sphere: -2.0000001 }),
  };
  expect(checkGivenLens(given, "OD", EYE).lens?.parameters).toEqual(listOf(MAIN));
});

test.each<[GivenLens, string]>([
  [{ type: null }, "lentille incomplète"],
  [{ model: "lens:rigid:other" }, "modèle inconnu de Orvane"],
  [{ parameters: listOf(MAIN).slice(1) }, "paramètres manquants (lens:param:baseCurve)"],
  [{ material: "soft_material:sih" }, "matériau que Orvane ne propose pas pour ce modèle"],
  [{ model: "lens:rigid:kymok_dt" }, "pas de matériau connu pour ce modèle"],
  // TORVEK is made in r0 up to 8.4 mm.
  [{ parameters: listOf({ ...MAIN, baseCurve: 9 }) }, "r0 9 hors fabrication (de 6,8 à 8,4)"],
  // Made in r0 by 0,05 mm and OT by 0,4 mm. 8.075 is 8.07499… in binary, and 8,08 as written: not made.
  [{ parameters: listOf({ ...MAIN, baseCurve: 8.075 }) }, "r0 8,08 hors fabrication (par pas de 0,05)"],
  [{ parameters: listOf({ ...MAIN, totalDiameter: 9.8 }) }, "OT 9,8 hors fabrication (par pas de 0,4)"],
  // A toric lens kept from before its steep radius was refused on the card.
  [
    {
      model: "lens:rigid:nerio_as_ti",
      parameters: listOf({ baseCurve: 7.8, steepBaseCurve: 7.9, sphere: -2, totalDiameter: 9.6 }),
    },
    "r0s (7,90) doit être inférieur ou égal à r0 (7,80) : le méridien serré est le plus cambré",
  ],
])("a given lens with %j is refused", (change, error) => {
  expect(checkGivenLens({ ...GIVEN, ...change }, "OD", EYE).error).toBe(error);
});

test("the origin note groups the eyes that share an origin", () => {
  expect(originNote([])).toBeNull();
  expect(
    originNote([
      { side: "OD", origin: "saisie" },
      { side: "OG", origin: "saisie" },
    ]),
  ).toBe("Calcul fait dans Orvane Veltra. OD et OG : kératométrie saisie au clavier, sans topographie.");
  expect(
    originNote([
      { side: "OD", origin: "dossier", date: "02/03/2025", hasTopography: true },
      { side: "OG", origin: "dossier" },
    ]),
  ).toBe(
    "Calcul fait dans Orvane Veltra. OD : mesures reprises du dossier du 02/03/2025, qui porte la topographie. " +
      "OG : mesures reprises d'un autre dossier (sans topographie).",
  );
});
