import { describe, expect, test } from "vitest";
import {
  adviseEye,
  type Diameter,
  type Evaluation,
  newVevuderRecord,
  orderFromTrial,
  type ScleralEye,
  type TrialLens,
} from ".";

const BLANK = newVevuderRecord().eyes.OD;

/** A 16 mm trial lens of 4500 µm and −2.00 D, unless said otherwise. */
function advise(
  seen: Partial<Evaluation>,
  trial: Partial<TrialLens> = {},
  eye: Partial<ScleralEye> = {},
  dominant: boolean | null = null,
) {
  const proposal = adviseEye(
    {
      ...BLANK,
      ...eye,
      trial: { ...BLANK.trial, sag: 4500, ...trial },
      evaluation: { ...BLANK.evaluation, ...seen },
    },
    dominant,
  );
  return { ...proposal, ids: proposal.advice.map(({ id }) => id) };
}

const rx = (sphere: number, cylinder = 0, axis = 0) => ({ sphere, cylinder, axis });
const WORN = orderFromTrial({ ...BLANK.trial, sag: 4500 });

describe("the diameter", () => {
  test.each([
    [14.8, { limbalClearance: "touch" }, "diameter-up", "16.0 Z14"],
    [15.4, { limbalDots: "inside" }, "diameter-up", "17.0 Z21"],
    [16, { limbalDots: "inside" }, "diameter-up", "17.0 Z21"],
    [17, { limbalDots: "inside" }, "diameter-max", null],
    [17, { fluoBeyondLimbus: true }, "diameter-down", "15.4 Z11"],
    [16, { limbalDots: "outside" }, "diameter-down", "14.8 Z3"],
    [14.8, { limbalDots: "outside" }, "diameter-min", null],
    [16, { limbalDots: "inside", fluoBeyondLimbus: true }, "diameter-conflict", null],
  ] as const)("%d mm with %o holds back everything but the power", (diameter, seen, id, retrial) => {
    const others = { centralClearance: 100, landingH: "toe", overRef: rx(-1) } as const;
    const proposal = advise({ ...seen, ...others }, { diameter, apsH: 2 }, { indication: "postGraft" });
    expect(proposal).toMatchObject({ ids: [id, "wait-diameter"], retrial });
    expect(proposal.lens).toMatchObject({
      sphere: -3,
      ...(retrial ? { sag: null, apsH: 0 } : { sag: 4500, apsH: 2 }),
    });
  });

  // Stored by hand or by an older file: 15 mm is no diameter of the range, neither the largest nor the smallest.
  test.each([{ limbalDots: "inside" }, { limbalDots: "outside" }, {}] as const)(
    "of 15 mm, not made, is told as such whatever is seen (%o), and holds the geometry back",
    (seen) => {
      const proposal = advise(seen, { diameter: 15 as Diameter });
      expect(proposal.ids).toEqual(["diameter-unmade", "wait-diameter"]);
      expect(proposal.advice[0].detail).toBe(
        "Ø 15,0 mm : la gamme VevUder se fait en 14,8, 15,4, 16,0 et 17,0 mm. Choisir le Ø de la lentille posée.",
      );
    },
  );

  test("is not blamed for a limbal touch of a large lens", () => {
    expect(advise({ limbalClearance: "touch" }).ids).toEqual(["limbal-low"]);
  });
});

describe("the geometry", () => {
  test.each([
    [326, {}, 4500, ["central-ok", "fit-ok"]],
    [325, {}, 4525, ["central"]],
    [0, { diameter: 15.4 }, 4750, ["central"]],
    [330, { wearMinutes: 200 }, 4395, ["central", "wear"]],
    [225, { wearMinutes: 240 }, 4500, ["central-ok", "fit-ok"]],
    [600, { sag: null }, null, []],
    [360, { sag: null }, null, ["fit-ok"]],
  ] as const)("a central clearance of %d µm with %o", (centralClearance, trial, sag, ids) => {
    expect(advise({ centralClearance }, trial)).toMatchObject({ lens: { sag }, ids });
  });

  test("says how the target was found, once the lens has settled", () => {
    const central = (centralClearance: number, wearMinutes: number | null) =>
      advise({ centralClearance }, { wearMinutes }).advice.find(({ id }) => id === "central")?.detail;
    expect(central(330, 200)).toBe(
      "Clairance centrale 330 µm pour une cible d'environ 225 µm (les 350 µm de la lentille d'essai, après tassement de 125 µm).",
    );
    expect(central(300, null)).toBe(
      "Clairance centrale 300 µm pour une cible d'environ 350 µm (rapport 1:1 avec les 350 µm de la lentille d'essai).",
    );
  });

  test("each correction builds on the one before", () => {
    const { advice, lens } = advise({
      centralClearance: 450,
      fluoPattern: "oval",
      landingH: "heel",
      landingV: "toe",
      reboundRedness: true,
    });
    expect(advice.map(({ level, title }) => `${level}: ${title}`)).toEqual([
      "action: Flèche 4500 → 4400 µm (−100)",
      "priority: Ajouter 300 µm de Double flèche",
      "action: APS horizontal : Standard → Cambré 1",
      "action: APS vertical : Plat 3 → Plat 4",
      "info: APS torique : H Cambré 1 / V Plat 4",
    ]);
    expect(advice[1].detail).toContain("(4400 µm), le profond = +300 µm");
    expect(lens).toMatchObject({ sag: 4400, dualSag: 300, apsH: -1, apsV: 4 });
  });

  test("a dual sag grows by 100 µm, and the landing stays within its steps", () => {
    const { lens } = advise(
      { debris: true, landingH: "edgeLift", landingV: "toe" },
      { dualSag: 200, apsH: -10, apsV: 20 },
    );
    expect(lens).toMatchObject({ dualSag: 300, apsH: -10, apsV: 20 });
  });
});

describe("the power", () => {
  const toric = rx(-5, -2, 10);
  test.each([
    [{ overRef: rx(-4) }, rx(-6), "fit-ok"],
    [{ overRef: rx(6) }, rx(4.5), "fit-ok"],
    [{ overRef: rx(0, -0.25, 90) }, rx(-2), "fit-ok"],
    [{ overRef: rx(-1, 1, 90) }, rx(-2.5), "cyl-check"],
    [{ overRef: rx(-1, 1, 90), flexure: "no" }, rx(-2, -1, 180), "cyl-front-toric"],
    [{ overRef: toric, flexure: "no", rotation: 20 }, rx(-6.75, -1.75, 30), "cyl-front-toric"],
    [
      { overRef: toric, flexure: "no", rotation: 20, rotationDir: "right" },
      rx(-6.75, -1.75, 170),
      "cyl-front-toric",
    ],
    [{ overRef: toric, flexure: "no", landingV: "toe" }, rx(-7.5), "cyl-toric-aps-first"],
    [{ overRef: toric, flexure: "yes" }, { ...rx(-7.5), centralStiffening: true }, "cyl-flex"],
    [
      { overRef: toric, flexure: "yes", landingH: "heel" },
      { ...rx(-7.5), centralStiffening: false },
      "cyl-flex-toric-aps",
    ],
  ] as const)("over a trial lens, %j", (seen, power, id) => {
    const { lens, ids } = advise(seen);
    expect(lens).toMatchObject(power);
    expect(ids.at(-1)).toBe(id);
  });

  test.each([
    [rx(0), rx(-3, -1, 180), undefined],
    [rx(0, -1, 90), rx(-4), "Torique avant : −3,00 (−1,00) 180° → −4,00"],
    [rx(0, -1, 30), rx(-3, -1.75, 15), "Torique avant : −3,00 (−1,00) 180° → −3,00 (−1,75) 15°"],
    // Axes of 12.5° and 7.5°, which binary error puts a hair below the half: halves go up.
    [rx(0, -1, 25), rx(-3, -1.75, 13), "Torique avant : −3,00 (−1,00) 180° → −3,00 (−1,75) 13°"],
    [rx(0, -1, 15), rx(-3, -2, 8), "Torique avant : −3,00 (−1,00) 180° → −3,00 (−2,00) 8°"],
    // In minus form the over-refraction is 2.00 (−2.00) 108°: its turned axis is rounded first.
    [rx(0, 2, 17.5), rx(-1.75, -1.25, 121), "Torique avant : −3,00 (−1,00) 180° → −1,75 (−1,25) 121°"],
  ])("over a worn toric lens, %j crosses the cylinders", (overRef, power, title) => {
    const { lens, advice } = advise({ overRef }, { lens: { ...WORN, ...rx(-3, -1, 180) } });
    expect(lens).toMatchObject(power);
    expect(advice[0]?.title).toBe(title);
  });

  test.each([
    [true, {}, { addition: 1.5, nearZone: 1.5 }, ["mf"]],
    [false, {}, { addition: 2, nearZone: 2 }, ["mf"]],
    [null, {}, { addition: 0, nearZone: null }, ["mf-dominance"]],
    [true, { lens: { ...WORN, addition: 3, nearZone: 2.5 } }, { addition: 3, nearZone: 2.5 }, []],
  ])("a spectacle addition of 2 D, dominant: %s", (dominant, trial, lens, ids) => {
    expect(advise({}, trial, { multifocal: true, spectacleAdd: 2 }, dominant)).toMatchObject({ lens, ids });
  });
});

test("comfort counts for a worn lens only, and the options of an order are kept", () => {
  expect(advise({ comfort: "poor" }).ids).toEqual(["fit-ok"]);
  expect(advise({ comfort: "poor" }, { lens: WORN }).ids).toEqual(["comfort"]);
  const order = { ...WORN, sag: 5000, material: "XO2", wettingCoat: true } as const;
  expect(advise({}, {}, { order }).lens).toEqual({ ...order, sag: 4500 });
});
