import { expect, test } from "vitest";
import { conicCorneaOf } from "../keratometry-cornea";
import { specOf } from "../test-lenses";
import { MODEL_KEYS, modelKeyOf, SIMULATOR_MODELS } from "./models";
import { editKera, editOrthoK, settingsFromKeratometry, trialSpec } from "./settings";
import { chooseModel, openTrial, trialTitle } from "./trial";

const cornea = conicCorneaOf({ kFlat: 7.83, kSteep: 7.42, keratoAxis: 170 });
const origin = { measures: { sphere: -3, cylinder: -2, axis: 170, addition: 2 } };

test("each model starts from a computed lens, and knows its own lenses", () => {
  const opened = openTrial(cornea, origin);
  expect(opened.settings.vantor).toMatchObject({ diameter: 9.9, r0: 7.8 });
  expect(MODEL_KEYS).toHaveLength(25);
  for (const key of MODEL_KEYS.filter((other) => other !== "neriokera")) {
    const { note, settings } = chooseModel(opened, key, origin);
    const spec = trialSpec(SIMULATOR_MODELS[key], settings);
    expect(note, key).toContain("calculée comme Orvane");
    expect(spec && modelKeyOf(spec)).toBe(key);
  }
});

test("a toric eye gets the toric ortho-K lens", () => {
  const trial = openTrial(cornea, { ...origin, initialModel: "vmxm" });
  expect(trial.note).toBe("Lentille de départ : calculée comme Orvane pour cet œil (VODO).");
  expect(trialTitle(trial)).toBe("VODO");
});

test.each([7.6, 7.5, 7.4])("on Kf 7.8 and Ks %d the recommended TORVEK is the computed one", (kSteep) => {
  const eye = conicCorneaOf({ kFlat: 7.8, kSteep });
  const computed = openTrial(eye, { ...origin, initialModel: "torvek" });
  expect(settingsFromKeratometry(eye).torvek.r0).toBe(computed.settings.torvek.r0);
});

test("the opened lens comes back with its model, after another of its family", () => {
  const withLens = { ...origin, initialLens: specOf("lens:rigid:torvek_te", { baseCurve: 8.3 }) };
  const other = chooseModel(openTrial(cornea, withLens), "torvek", withLens);
  expect(other.settings.torvek.r0).not.toBe(8.3);
  expect(chooseModel(other, "torvekte", withLens)).toMatchObject({
    note: "Lentille de départ : celle que vous avez ouverte.",
    settings: { torvek: { r0: 8.3 } },
  });
});

test("a lens that cannot be computed says so and leaves the settings", () => {
  const opened = openTrial(cornea, {});
  const failed = chooseModel(opened, "solanceas", {});
  expect(failed.note).toMatch(/^Calcul Orvane impossible \(.*addition.*\)/);
  expect(failed.settings).toBe(opened.settings);
  expect(chooseModel(failed, "neriokera", {})).toMatchObject({
    startFailed: false,
    settings: { kera: { R: 7.85, Rs: 7.44, rotation: 170 } },
  });
});

test("the steep meridian of an ortho-K lens is its own only while it has a cylinder", () => {
  const spherical = editOrthoK(settingsFromKeratometry(cornea).vmxm, { K: 7.9 }, cornea);
  expect(spherical).toMatchObject({ K: 7.9, Kp: 7.9, P: 7.9 });
  const toric = editOrthoK(editOrthoK(spherical, { C: 1 }, cornea), { P: 8 }, cornea);
  expect(toric).toMatchObject({ Kp: 7.4, P: 8, Pp: 7.45 });
  expect(editOrthoK(toric, { C: 0 }, cornea)).toMatchObject({ Kp: 7.9, Pp: 8 });
});

test("the eccentricities of a NERIO KERA follow its radii until the fitter takes them over", () => {
  const auto = editKera(settingsFromKeratometry(cornea).kera, { Rs: 6.9 });
  expect(auto).toMatchObject({ RQ4: 6.9, eccQ4: expect.closeTo(1.005) });
  expect(editKera(auto, { autoEccentricity: false, RQ4: 8 }).eccQ4).toBe(auto.eccQ4);
});

test("on a cornea moulded by ortho-K, lenses are proposed on the untreated one and drawn on today's", () => {
  // Kf 7.80 (43.27 D) before the treatment, moulded by −3 D since.
  const moulded = (radius: number) => 337.5 / (337.5 / radius - 3);
  const before = { kFlat: 7.8, kSteep: 7.7, keratoAxis: 5, eccentricity: 0.5, steepEccentricity: 0.45 };
  const untreated = conicCorneaOf(before);
  const today = conicCorneaOf({ ...before, kFlat: moulded(7.8), kSteep: moulded(7.7) });
  const eye = {
    measures: { sphere: -3, cylinder: -0.5, axis: 180, hvid: 11.6 },
    initialModel: "vmxm" as const,
  };

  const trial = openTrial(today, { ...eye, untreated });
  const onUntreated = openTrial(untreated, eye);
  const onMoulded = openTrial(today, eye);
  expect(trial.cornea).toEqual(today);
  expect(trial.settings.vmxm.K).toBe(onUntreated.settings.vmxm.K);
  expect(onMoulded.settings.vmxm.K - trial.settings.vmxm.K).toBeCloseTo(0.55, 2);
  // NERIO AS starts from Kf and Ks rounded to 0.05.
  expect(trial.settings.nerioAs).toMatchObject({ r0: 7.8, r0s: 7.7 });
  expect(chooseModel(trial, "torvek", eye).settings.torvek).toEqual(
    chooseModel(onUntreated, "torvek", eye).settings.torvek,
  );
  // The same cornea twice is no moulding.
  expect(openTrial(untreated, { ...eye, untreated }).untreated).toBeNull();
});

test("a computed start lens that the panel cannot hold starts at the nearest value it takes, and says so", () => {
  // On K 7.00 / 6.45 the lens engine gives a NERIO DS of r0 6.80, steeper than the panel's 7.20.
  const steep = conicCorneaOf({ kFlat: 7, kSteep: 6.45 });
  const trial = chooseModel(openTrial(steep, origin), "neriods", origin);
  expect(trial.note).toBe(
    "Lentille de départ : calculée comme Orvane pour cet œil (NERIO DS). r0 6,80 ramené à 7,20 : le réglage va de 7,20 à 8,60.",
  );
  expect(trial.settings.fourCurve.r0).toBe(7.2);
});
