import { expect, test } from "vitest";
import { toDegrees, toRadians } from "@/domain/numbers";
import { analyseOrthok, type Treatment } from "./orthok-analysis";
import { sectorOf } from "./orthok-ring";
import { orthokRows } from "./orthok-rows";
import { fromPolar } from "./points";
import { reshaping, sampleMap } from "./test-corneas";

/** `change` is given around a centre `shift` mm from the corneal one, towards `toward` degrees. */
function analyse(
  change: (distance: number, degrees: number) => number,
  {
    shift = 0,
    toward = 0,
    coverage = 5.5,
    ...treatment
  }: Partial<Treatment> & { shift?: number; toward?: number; coverage?: number } = {},
) {
  const centre = fromPolar(toRadians(toward), shift);
  const points = sampleMap(
    ({ x, y }) =>
      change(Math.hypot(x - centre.x, y - centre.y), toDegrees(Math.atan2(y - centre.y, x - centre.x))),
    { coverage, rings: 220 },
  );
  return analyseOrthok({ points, coverage }, { family: "vmxm", ...treatment });
}

// Its ring peaks at 1.5 D between two of the radii read, which see 1.5 × cos(π × 0.05 / 1.4) = 1.49 D.
const myopic = (distance: number) => reshaping(distance, -3, 2.5);
const lines = (analysis: ReturnType<typeof analyse>) =>
  orthokRows(analysis).map(
    ({ label, value, detail, alert }) => `${alert ? "! " : ""}${label} | ${value} | ${detail}`,
  );

test("reads a decentred myopia treatment", () => {
  const analysis = analyse(myopic, { shift: 0.8, toward: 225, target: 4.5, pupil: 4 });
  expect(lines(analysis)).toEqual([
    "! Qualité de la zone de traitement | Zone centrale petite | zone optique plus petite que la pupille",
    "! Effet obtenu | −2,98 D | 66 % du M de la lentille (4,50 D) : sous-correction",
    "Zone de traitement | Ø 5,0 mm | limite où l'écart repasse par 0",
    "! Zone optique corrigée | Ø 3,5 mm | plus petite que la pupille (4,0 mm)",
    "! Centrage | Décentré · axe 225° | 0,80 mm à 225° · degré 1",
    "Anneau rouge | Uniforme | +1,49 D en moyenne",
  ]);
  expect(analysis.answers).toEqual({
    centering: { acceptable: false, decentration: 225, degree: 1, ring: "uniform" },
    zone: { zone: "small", degree: 1 },
  });
});

test("a hyperopia treatment is read with the opposite sign", () => {
  const hollow = (distance: number) => reshaping(distance, 3, 2.5) - (distance < 0.65 ? 1.6 : 0);
  const analysis = analyse(hollow, { family: "vmxh", target: 1.25 });
  expect(analysis.answers).toEqual({
    centering: { acceptable: true, degree: 1, ring: "uniform" },
    zone: { zone: "blueIsland", degree: 2 },
  });
  expect(lines(analysis)).toEqual(
    expect.arrayContaining([
      "! Qualité de la zone de traitement | Îlot bleu central | centre 1,58 D moins cambré que la zone autour · îlot Ø 1,3 mm",
      "! Effet obtenu | +1,96 D | 157 % du H de la lentille (1,25 D) : sur-correction",
      "Anneau d'aplatissement | Uniforme | −1,49 D en moyenne",
      // Centred: no direction is told for a decentration of nothing.
      "Centrage | Acceptable | 0,00 mm",
    ]),
  );
  expect(analyse(myopic, { family: "vmxh", coverage: 2.5 }).zone).toBeNull();
});

test("an effect under 0.5 D gives a note and no rows", () => {
  const analysis = analyse((distance) => reshaping(distance, -0.45, 2.5));
  expect(analysis).toMatchObject({
    answers: null,
    notes: [expect.stringContaining("Pas de zone de traitement nette")],
  });
  expect(orthokRows(analysis)).toEqual([]);
});

test.each([
  [0.5, true, 1],
  [0.51, false, 1],
  [1, false, 1],
  [1.01, false, 2],
])("a zone %f mm off centre", (shift, acceptable, degree) => {
  expect(analyse(myopic, { shift }).answers?.centering).toMatchObject({ acceptable, degree });
});

test("sectors are not all as wide", () => {
  expect([25, 26, 64, 65, 215, 216, 296, 334, 335].map(sectorOf)).toEqual([
    0, 45, 45, 90, 180, 225, 315, 315, 0,
  ]);
});

test.each([
  ["redIsland", 3.2, 2.5],
  ["underCorrection", 0.9, 2.5],
  ["correct", 0.6, 2.5],
  ["blueIsland", -1, 2.5],
  ["small", 0, 1.8],
])("%s: centre changed by %f D, edge at %f mm", (quality, island, edge) => {
  const change = (distance: number) => reshaping(distance, -3, edge) + (distance < 0.65 ? island : 0);
  expect(analyse(change).zoneQuality).toBe(quality);
});

test.each([
  [[90, 135], "incomplete", 90],
  [[315, 0, 45], "incomplete", 0],
  [[180, 0], "weaker", 180],
])("a ring weak at %j is %s", (axes, shape, axis) => {
  const change = (distance: number, degrees: number) => {
    const rank = axes.indexOf((Math.round(degrees / 45) * 45 + 360) % 360);
    return myopic(distance) * (distance > 2.5 && rank >= 0 ? 0.1 * (rank + 1) : 1);
  };
  expect(analyse(change, { shift: 0.6 }).answers?.centering).toMatchObject({ ring: shape, ringAxis: axis });
});

test("tells a double ring, a faint ring and an unmeasured ring", () => {
  const twoCrests = (distance: number) =>
    distance < 2.5 ? myopic(distance) : Math.sin((Math.PI * (distance - 2.5)) / 0.8) ** 2 + 0.01;
  expect(analyse(twoCrests).answers?.centering.doubleRing).toBe(true);
  expect(analyse(myopic).answers?.centering.doubleRing).toBe(false);
  expect(analyse((distance) => Math.min(0.3, myopic(distance))).notes).toEqual([
    expect.stringContaining("non détecté"),
  ]);
  const short = analyse(myopic, { coverage: 2.9 });
  expect(short.notes).toEqual([expect.stringContaining("dépasse la zone mesurée")]);
  // Centred, the ring plays no part in the answers, but one that was not measured is not pre-filled either.
  expect(short.answers?.centering).toEqual({ acceptable: true, degree: 1 });
});

test.each([
  ["a sector unmeasured beyond the zone, as under an eyelid, is not read as a weak ring", 60, 120, null],
  ["a few directions unmeasured leave the ring read", 82, 98, "Uniforme"],
])("%s", (_name, from, to, shape) => {
  // A zone of 2.5 mm radius centred 0.6 mm low, its ring strongest 3.2 mm from that centre; the maps stop at
  // 2 mm from the corneal centre between `from` and `to` degrees, just past the zone and short of its ring.
  const points = sampleMap(
    ({ x, y, radius }) => {
      const degrees = toDegrees(Math.atan2(y, x));
      return degrees > from && degrees < to && radius > 2 ? null : myopic(Math.hypot(x, y + 0.6));
    },
    { coverage: 5.5, rings: 220 },
  ).filter(({ c }) => c !== null);
  const analysis = analyseOrthok({ points, coverage: 5.5 }, { family: "vmxm" });
  // A ring that was not measured is left for the fitter to tell, not answered "uniform".
  expect(analysis.answers?.centering).toEqual({
    acceptable: false,
    decentration: 270,
    degree: 1,
    ...(shape !== null && { ring: "uniform" }),
  });
  expect(analysis.ring?.shape ?? null).toBe(shape === null ? null : "uniform");
  expect(lines(analysis).at(-1)).toMatch(
    shape === null ? "Anneau rouge | — | non analysé" : /^Anneau rouge \| Uniforme \|/,
  );
  expect(analysis.notes).toEqual(shape === null ? [expect.stringContaining("dépasse la zone mesurée")] : []);
});
