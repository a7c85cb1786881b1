import { expect, test } from "vitest";
import { compute_first_lens, PARAM } from "@/domain/lens";
import { valuesOf } from "@/domain/lens/test-support";
import { adjustOrthoK, type Chip, DEFAULT_ADJUSTMENTS, orderChips, orderProblems } from "./adjustments";
import { orthoKMeridians } from "./designs/orthok";
import { orthok_sim_params, simulation_spec } from "./simulation-spec";
import { lensProblems, trialRanges } from "./simulator/ranges";
import type { OrthoKSettings, OrthoKSpec, SimulationSpec } from "./spec";
import { specTitle, summaryRows } from "./summary";
import { parametersOf, specOf } from "./test-lenses";

const text = (chips: Chip[]) => chips.map(({ label, value }) => `${label} ${value}`).join(" · ");

test.each([
  ["lens:rigid:wolde", { baseCurve: 7 }],
  ["lens:rigid:nerio_vantor", { baseCurve: Number.NaN }],
  ["lens:orthok:vmxm", { kParameter: 7.8 }],
])("%s with %o cannot be simulated", (model, values) => {
  expect(simulation_spec(parametersOf(values), model)).toBeNull();
});

test("a rigid lens lies along the cornea, not its cylinder, and names what is left out", () => {
  const values = {
    baseCurve: 7.8,
    steepBaseCurve: 7.5,
    cylinderAxis: 80,
    zoneDiameter1: 0.2,
    peripheralRadius2: 0,
  };
  const spec = specOf("lens:rigid:nerio_bito", values, 15);
  expect(spec).toMatchObject({ ignored: ["Ø1"], p: { axisDeg: 15 } });
  expect(specOf("nerio_bito", { ...values, cornealAxis: 0 }, 15).p.axisDeg).toBe(0);
  expect(specTitle(spec)).toBe("NERIO Bito");
  expect(text(summaryRows(spec))).toBe("r0 7,80 · r'0 7,50 · ØT 10,5");
});

test("myopia control applies once, and a lens that has it in its complement reads as made for it", () => {
  const values = { kParameter: 7.8, mParameter: 3, favor_myopia_control: 1 };
  const zones = (spec: SimulationSpec) =>
    orthoKMeridians(spec as OrthoKSpec).map((m) => m.opticalZone.diameter);
  expect(specOf("vmxm", values).p).toMatchObject({ myopiaControl: true, diameter: 10.6, Pp: 7.8 });
  expect(zones(specOf("vmxm", values))).toEqual([5, 5]);
  // The engine makes the 5 mm zone of a myopia-control lens by its complement, 5 mm less the zone without.
  const id = "lens:orthok:vmxm";
  const eye = { kFlat: 7.8, kSteep: 7.8, keratoAxis: 0, eccentricity: 0.5, sphere: -3, cylinder: 0, axis: 0 };
  const computed = valuesOf(compute_first_lens(id, { ...eye, myopiaControl: true }).lens);
  const without = valuesOf(compute_first_lens(id, eye).lens);
  expect(computed.backOpticalZoneDiameter).toBeLessThan(-1);
  const spec = specOf(id, computed) as OrthoKSpec;
  expect(spec.p).toMatchObject({ myopiaControl: true, complOzoFlat: 0, complOzoSteep: 0 });
  expect(zones(spec).map((zone) => zone.toFixed(2))).toEqual(["5.00", "5.00"]);
  // Without myopia control it is the lens the engine makes for the eye without.
  expect(zones({ ...spec, p: { ...spec.p, myopiaControl: false } })).toEqual(zones(specOf(id, without)));
  const given = { ...values, backOpticalZoneDiameter: -1.2 };
  expect(orthok_sim_params(parametersOf(given), 10)).toMatchObject({
    complOzoFlat: 0,
    diameter: 10.8,
    axisDeg: 10,
  });
});

test.each([
  ["nerio_vantor_ti", -0.1, "Exc cornée +0,10"],
  ["nerio_zym_ti", 0.2, "dég 0° +10 µm · dég 90° −20 µm"],
  ["nerio_zym", 0.2, "Exc cornée −0,05"],
  ["nerio_as_xl", 0.1, "Excr1 0,00"],
  ["nerio_as_dt", 0.2, "exc r1 +0,10 · exc r1s +0,30"],
  ["solance_prog_as", -0.3, "dég r1 +30"],
  ["nerio_ds", 0.2, "r1 −0,10 · r2 −0,10 · r3 −0,10"],
  ["solance_prog_ti", 0, "r1 +0,20 · r2 +0,20 · r3 +0,20 · r1s 0,00 · r2s 0,00 · r3s 0,00"],
  ["torvek", 0.2, ""],
])("%s with the periphery at −0.10 and %d orders %s", (model, periphSteep, order) => {
  const spec = specOf(model, { baseCurve: 7.8 });
  expect(text(orderChips(spec, { ...DEFAULT_ADJUSTMENTS, periphSteep }, null))).toBe(order);
});

// The catalogue makes the r1 complement of a NERIO DS within ±0,55, a Solance AS's edge lift 0 to 61 µm, a
// graded lens's corneal eccentricity complement within ±0,5 and its clearances within ±100 µm, an aspheric
// periphery's eccentricity complement from −0,59 to 1,01. What is ordered is the trial lens's complement plus
// the change proposed.
test.each<[string, Record<string, number>, Partial<typeof DEFAULT_ADJUSTMENTS>, string[]]>([
  ["nerio_ds", {}, {}, []],
  ["nerio_ds", {}, { periphFlat: -0.5, periphSteep: -0.5 }, ["r1 1 hors fabrication (de −0,55 à 0,55)"]],
  [
    "solance_prog_ti",
    { peripheralRadius1: 0.2 },
    { periphFlat: -0.2, periphSteep: 0.5 },
    [
      "r1 0,6 hors fabrication (de −0,55 à 0,55)",
      "r1s −0,8 hors fabrication (de −0,55 à 0,55)",
      "r2s −1 hors fabrication (de −0,55 à 1,95)",
    ],
  ],
  [
    "solance_prog_as",
    {},
    { periphFlat: -0.5, periphSteep: -0.5 },
    ["dég r1 95 hors fabrication (de 0 à 61)"],
  ],
  ["solance_prog_as", {}, { periphFlat: 0.3, periphSteep: 0.3 }, ["dég r1 −25 hors fabrication (de 0 à 61)"]],
  [
    "nerio_vantor",
    { cornealEccentricity: 0.3 },
    { periphFlat: -0.4, periphSteep: -0.4 },
    ["Exc cornée 0,7 hors fabrication (de −0,5 à 0,5)"],
  ],
  [
    "nerio_zym_ti",
    { edgeClearanceAt0: 80 },
    { periphFlat: -0.5 },
    ["dég 0° 130 hors fabrication (de −100 à 100)"],
  ],
  [
    "nerio_as_ti",
    { peripheralRadiusEccentricity1: -0.3 },
    { periphFlat: 0.5 },
    ["exc r1 −0,8 hors fabrication (de −0,59 à 1,01)"],
  ],
  ["nerio_as_xl", {}, { periphFlat: 0.5, periphSteep: 0.5 }, []],
  ["torvek", {}, { periphFlat: -0.5, periphSteep: -0.5 }, []],
])(
  "%s %o with the periphery at %o: the complements the model is not made in",
  (model, values, change, problems) => {
    const spec = specOf(model, { baseCurve: 7.8, ...values });
    expect(orderProblems(spec, { ...DEFAULT_ADJUSTMENTS, ...change }, null)).toEqual(problems);
  },
);

// A lens opened from a file keeps the values it was saved with. The catalogue makes a TORVEK's radii from 6.80
// to 8.40 mm and its eccentricity complements from −0,59 to 1,01, a NERIO Vantor's r0 from 6.90 to 8.90, a NERIO
// DS's Ø1 complement from −0,1 to 0,3 and its r1 within ±0,55, a VMX M's optical zone complement from −2,3 to
// 0,3. A complement the order changes is named once, as ordered.
// Ticked, the complement counts from the 5 mm zone, and the lens carries it with the 5 mm less the zone without:
// the slider stopped at +0,30 (a 5,3 mm zone) and a complement of −1 (4 mm, the lens −2,5) went unremarked.
test("a VMX M's optical-zone complement is made as the lens carries it, with myopia control and without", () => {
  const eye = { kFlat: 7.8, kSteep: 7.8, keratoAxis: 0, eccentricity: 0.5, sphere: -1, cylinder: 0, axis: 0 };
  const computed = valuesOf(compute_first_lens("lens:orthok:vmxm", { ...eye, myopiaControl: true }).lens);
  // 5 mm less the 6,5 mm zone of the lens without myopia control.
  expect(computed.backOpticalZoneDiameter).toBe(-1.5);
  const ticked = specOf("lens:orthok:vmxm", computed) as OrthoKSpec;
  const at = (myopiaControl: boolean, complement: number): OrthoKSpec => ({
    ...ticked,
    p: { ...ticked.p, myopiaControl, complOzoFlat: complement, complOzoSteep: complement },
  });
  // The model makes complements from −2,3 to +0,3 mm; the slider itself runs from −1 to +1.
  expect(trialRanges(at(true, 0)).complOzoFlat).toMatchObject({ min: -0.8, max: 1 });
  expect(trialRanges(at(false, 0)).complOzoFlat).toMatchObject({ min: -1, max: 0.3 });
  expect(lensProblems(at(true, 1))).toEqual([]);
  // Named as its order sheet names the one complement the model is made with.
  expect(lensProblems(at(true, -1))).toEqual(["Ozo −2,5 hors fabrication (de −2,3 à 0,3)"]);
  expect(lensProblems(at(false, 1))).toEqual(["Ozo 1 hors fabrication (de −2,3 à 0,3)"]);
});

test.each<[string, Record<string, number>, string[]]>([
  ["torvek", { baseCurve: 8.8 }, ["r0 8,8 hors fabrication (de 6,8 à 8,4)"]],
  [
    "torvek_ti",
    { steepBaseCurve: 6.6, peripheralRadiusEccentricity1: 0.2, steepPeripheralRadiusEccentricity1: 1.2 },
    ["r'0 6,6 hors fabrication (de 6,8 à 8,4)", "exc r1s 1,2 hors fabrication (de −0,59 à 1,01)"],
  ],
  ["nerio_vantor", { baseCurve: 7 }, []],
  [
    "nerio_ds",
    { zoneDiameter1: 0.5, peripheralRadius1: 0.7 },
    ["Ø1 0,5 hors fabrication (de −0,1 à 0,3)", "r1 0,7 hors fabrication (de −0,55 à 0,55)"],
  ],
  [
    "vmxm",
    { kParameter: 7.8, mParameter: 3, pParameter: 7.9, backFlatOpticalComplementaryDiameter: 0.5 },
    ["Ozo 0,5 hors fabrication (de −2,3 à 0,3)"],
  ],
])("an opened %s with %o: the values its model is not made in", (model, values, problems) => {
  const spec = specOf(model, { baseCurve: 7.8, ...values });
  expect(orderProblems(spec, DEFAULT_ADJUSTMENTS, null)).toEqual(problems);
});

test.each([
  [
    "vmxm",
    { kParameter: 7.75, mParameter: 3.5, pParameter: 7.85 },
    "K 7,65 · K' 7,65 · M 4,00 · C 0,00 · P 7,95 · P' 7,75",
  ],
  [
    "vmxt",
    { kParameter: 7.75, steepKParameter: 7.55, mParameter: 3.25, cParameter: 1, pParameter: 7.85 },
    "K 7,65 · K' 7,45 · M 3,75 · C 1,00 · P 7,95 · P' 7,75",
  ],
  [
    "vmxh",
    { kParameter: 7.8, hParameter: 2, pParameter: 7.9 },
    "K 7,70 · K' 7,70 · H 1,50 · C 0,00 · P 8,00 · P' 7,80",
  ],
])("the central slider at +0.10 on %s", (model, values, order) => {
  const spec = specOf(model, values);
  expect(text(orderChips(spec, { ...DEFAULT_ADJUSTMENTS, central: 0.1 }, -2))).toBe(order);
});

test("new steep-meridian parameters beyond what the model is made in are named as on the panel", () => {
  // A VMXT is made in K' and P' 6.70 to 8.90: 0.10 steeper they leave it.
  const spec = specOf("vmxt", {
    kParameter: 7.75,
    steepKParameter: 6.7,
    mParameter: 3.25,
    cParameter: 1,
    pParameter: 7.85,
    steepPParameter: 6.75,
  });
  expect(orderProblems(spec, { ...DEFAULT_ADJUSTMENTS, central: 0.1 }, -2)).toEqual([
    "K' 6,6 hors fabrication (de 6,7 à 8,9)",
    "P' 6,65 hors fabrication (de 6,7 à 8,9)",
  ]);
});

test("a VMXM's own P' that the periphery sliders propose is made as its P", () => {
  // A VMXM is made in P from 6.70 mm: with the steep periphery slider at +0.10, P' 6.75 would be 6.65.
  const spec = specOf("vmxm", { kParameter: 7.75, mParameter: 3, pParameter: 6.75 });
  expect(orderProblems(spec, DEFAULT_ADJUSTMENTS, -2)).toEqual(["P' 6,65 hors fabrication (de 6,7 à 8,9)"]);
  expect(orderProblems(spec, { ...DEFAULT_ADJUSTMENTS, periphSteep: -0.1 }, -2)).toEqual([]);
});

// On the eye +0.75 with Kf = Ks 7.80 the lens engine gives the myopia-control lens K 7.80 and M 0.75, and
// K 7.70 an M of 0.25: from +0.01 it reserves M the hyperopia way. Myopic reserves rise by 5c.
test.each([
  ["vmx_duruzuzodo_sph", 0.75, "M 0,25"],
  ["vmx_duruzuzodo_sph", 0.25, "M 0,25"],
  ["vmx_duruzuzodo_sph", 0, "M 1,25"],
  ["vmx_duruzuzodo_sph", -2, "M 1,25"],
  ["vmxm", 0.75, "M 1,25"],
])("the central slider at +0.10 on %s for an eye of %d gives %s", (model, sphere, power) => {
  const spec = specOf(model, { kParameter: 7.8, mParameter: 0.75, pParameter: 7.85 });
  const order = `K 7,70 · K' 7,70 · ${power} · C 0,00 · P 7,95 · P' 7,75`;
  expect(text(orderChips(spec, { ...DEFAULT_ADJUSTMENTS, central: 0.1 }, sphere))).toBe(order);
});

// The engine's own tie: the same lens computed with K and K' given, then with both 0.10 steeper.
test.each([
  ["vmx_duruzuzodo_sph", 0.75],
  ["vmx_duruzuzodo_te", 1.5],
  ["vmx_duruzuzodo_te", -2],
  ["vmxt", 1.5],
  ["vmxht", 2],
])("the central slider on %s for an eye of %d follows the lens engine", (model, sphere) => {
  const id = `lens:orthok:${model}`;
  const eye = { kFlat: 7.8, kSteep: 7.5, keratoAxis: 0, eccentricity: 0.5, sphere, cylinder: -1.5, axis: 0 };
  const toric = !model.endsWith("_sph");
  const lensWith = (K: number, Kp: number) => {
    const given = { [PARAM.kParameter]: K, ...(toric && { [PARAM.steepKParameter]: Kp }) };
    return specOf(id, valuesOf(compute_first_lens(id, eye, {}, given).lens)) as OrthoKSpec;
  };
  const tied = ({ K, Kp, M, H, C }: OrthoKSettings) => ({ K, Kp, M, H, C });
  const slid = adjustOrthoK(lensWith(7.75, 7.45), { central: 0.1, periphFlat: 0, periphSteep: 0 }, sphere);
  expect(tied(slid.p)).toEqual(tied(lensWith(7.65, 7.35).p));
});
