import { expect, test } from "vitest";
import {
  cancelOrdered,
  clearanceRange,
  cornealSag,
  markOrdered,
  newVevuderRecord,
  OCULAR_SAG_RANGE,
  type OrderLens,
  orderDates,
  orderFromTrial,
  orderLine,
  orderProblems,
  readVevuderRecord,
  sagRange,
  sheetProblems,
  startingSag,
  vevuderControlRecord,
  withEyeChange,
} from ".";

const LENS: OrderLens = { ...orderFromTrial(newVevuderRecord().eyes.OD.trial), sag: 4500 };
const VAULT = { depth: 300, width: 3, axis: 45, decentration: 6 };

test.each([
  [11.7, "16.0 Z2"],
  [11.71, "17.0 Z9"],
  [null, "16.0 Z2"],
])("an iris of %s mm starts with the %s", (hvid, ref) => {
  expect(newVevuderRecord({ OG: { hvid } }).eyes.OG.trial.ref).toBe(ref);
});

// A lens stands no higher over the cornea than it is deep: its own sag, else the deepest made in its diameter.
test.each([
  [16, null, 6700],
  [17, 4100, 4100],
  [14.8, null, 5000],
  [15.4, 3900, 3900],
] as const)(
  "the central clearance under a %s mm trial lens of sag %s is at most %s µm",
  (diameter, sag, max) => {
    const trial = { ...newVevuderRecord().eyes.OD.trial, diameter, sag };
    expect(clearanceRange(trial)).toEqual({ min: 0, max });
  },
);

test("a stored record is completed member by member", () => {
  expect(readVevuderRecord("damaged")).toEqual(newVevuderRecord());
  const record = readVevuderRecord({
    dominantEye: "right",
    visit: { stage: "week" },
    eyes: {
      OD: {
        trial: { sag: 4100, lens: { sphere: 1 } },
        evaluation: { overRef: { axis: 20 } },
        order: { apsV: 2 },
      },
    },
  });
  expect(record).toMatchObject({ dominantEye: null, visit: null });
  expect(record.eyes.OD).toMatchObject({
    trial: { sag: 4100, power: -2, lens: { sphere: 1, material: "XO" } },
    evaluation: { overRef: { sphere: 0, cylinder: 0, axis: 20 } },
    order: { apsV: 2, diameter: 16, zurudIvuri: null },
  });
});

test("the ordered lens and its date pass from control to control", () => {
  const fitting = { ...newVevuderRecord(), orderedAt: "2026-03-02T10:00:00Z" };
  fitting.eyes.OD.order = { ...LENS, sphere: -7, apsV: 3 };
  fitting.eyes.OD.evaluation.comfort = "poor";
  fitting.eyes.OG.trial.wearMinutes = 60;

  const second = vevuderControlRecord(vevuderControlRecord(fitting, "local_1"), "local_2");

  expect(second).toMatchObject({
    orderedAt: null,
    visit: { sourceId: "local_2", orderedAt: fitting.orderedAt, eyesOrderedAt: { OD: fitting.orderedAt } },
  });
  expect(second.eyes.OD).toMatchObject({
    trial: { ref: "Lentille commandée", sag: 4500, apsV: 3, power: -7, lens: fitting.eyes.OD.order },
    order: null,
  });
  expect(second.eyes.OD.evaluation.comfort).toBeUndefined();
  expect(second.eyes.OG).toEqual(newVevuderRecord().eyes.OG);
});

// An order cleared, then another lens started, showed "Commandée le" with the first one's date at once.
test("an order's date goes with the last lens ordered, and stays while one eye is still ordered", () => {
  const ordered = { ...newVevuderRecord(), orderedAt: "2026-03-02T10:00:00Z" };
  ordered.eyes.OD.order = LENS;
  ordered.eyes.OG.order = LENS;

  const oneLeft = withEyeChange(ordered, "OD", { order: null });
  expect(oneLeft).toMatchObject({
    orderedAt: ordered.orderedAt,
    eyes: { OD: { order: null }, OG: { order: LENS } },
  });
  expect(withEyeChange(oneLeft, "OG", { order: null }).orderedAt).toBeNull();
  expect(withEyeChange(ordered, "OD", { order: { ...LENS, sag: 4600 } }).orderedAt).toBe(ordered.orderedAt);
});

// Marked again after "Annuler", both eyes took the new date, the right one's lens unchanged and sent weeks before.
test("marked again, an order leaves its date to the eye whose lens did not change", () => {
  const first = "2026-03-02T10:00:00.000Z";
  const again = "2026-03-20T15:30:00.000Z";
  // A file written before the eyes had their own dates: both read as ordered on the order's date.
  const stored = readVevuderRecord({ orderedAt: first, eyes: { OD: { order: LENS }, OG: { order: LENS } } });
  const both = [
    { side: "OD", orderedAt: first },
    { side: "OG", orderedAt: first },
  ];
  expect(orderDates(stored)).toEqual(both);
  expect(orderDates(markOrdered(cancelOrdered(stored), again))).toEqual(both);

  const changed = withEyeChange(cancelOrdered(stored), "OG", { order: { ...LENS, sphere: -3 } });
  expect(orderDates(changed)).toEqual([]);
  const remarked = markOrdered(changed, again);
  expect(orderDates(remarked)).toEqual([
    { side: "OD", orderedAt: first },
    { side: "OG", orderedAt: again },
  ]);
  // The order's own date stays the first one; a control of the lenses knows each eye's.
  expect(remarked.orderedAt).toBe(first);
  expect(readVevuderRecord(JSON.parse(JSON.stringify(remarked)))).toEqual(remarked);
  const control = vevuderControlRecord(remarked, "local_1");
  expect(control.visit).toMatchObject({ orderedAt: first, eyesOrderedAt: { OD: first, OG: again } });
  expect(readVevuderRecord(JSON.parse(JSON.stringify(control)))).toEqual(control);
  // A control that orders nothing hands the same on; one that orders the left lens again, its new date, the
  // right eye still wearing the lens ordered first.
  expect(vevuderControlRecord(control, "local_2").visit?.eyesOrderedAt).toEqual({ OD: first, OG: again });
  const later = "2026-05-02T09:00:00.000Z";
  const reordered = markOrdered(withEyeChange(control, "OG", { order: LENS }), later);
  expect(vevuderControlRecord(reordered, "local_3").visit).toMatchObject({
    orderedAt: first,
    eyesOrderedAt: { OD: first, OG: later },
  });

  // Cleared, then started again: that lens is ordered on the day it is marked.
  const cleared = withEyeChange(withEyeChange(cancelOrdered(stored), "OD", { order: null }), "OD", {
    order: LENS,
  });
  expect(orderDates(markOrdered(cleared, again))[0]).toEqual({ side: "OD", orderedAt: again });
});

// A control that ordered the right lens anew, never marked as placed, handed the next control the date and
// the exchange guarantee of the lens it replaced.
test("a lens ordered at a control but not marked as placed has no order date at the next control", () => {
  const first = "2026-03-02T10:00:00.000Z";
  const fitting = readVevuderRecord({ orderedAt: first, eyes: { OD: { order: LENS }, OG: { order: LENS } } });
  const control = vevuderControlRecord(fitting, "local_1");
  const changed = withEyeChange(control, "OD", { order: { ...LENS, sag: 4600 } });

  const next = vevuderControlRecord(changed, "local_2");

  expect(next.eyes.OD.trial.lens?.sag).toBe(4600);
  expect(next.visit).toMatchObject({ orderedAt: first, eyesOrderedAt: { OG: first } });
  expect(next.visit?.eyesOrderedAt.OD).toBeUndefined();
  // Marked, then taken back with "Annuler": not placed either.
  const cancelled = cancelOrdered(markOrdered(changed, "2026-05-02T09:00:00.000Z"));
  expect(vevuderControlRecord(cancelled, "local_2").visit?.eyesOrderedAt).toEqual({ OG: first });
});

test("the starting sag comes from the OCT, else from the measured chord", () => {
  const sphere = (coverage: number) =>
    cornealSag({ minCoverage: coverage / 2, sag: (_, r) => 7.8 - Math.sqrt(7.8 ** 2 - r ** 2) });
  expect(sphere(7.9)).toBeNull();
  expect(sphere(13)?.chord).toBe(11.5);
  expect(sphere(10.7)).toEqual({ chord: 10.5, mean: 2031, min: 2031, max: 2031 });
  expect(cornealSag({ minCoverage: 5, sag: (theta) => (theta < 2 ? 1 : Number.NaN) })).toBeNull();
  expect(startingSag(16, null, sphere(10.7))).toEqual({
    sag: 4530,
    how: "2031 µm à 10,5 mm + 400 µm/mm jusqu'à 16,0 mm + 300 µm",
  });
  expect(startingSag(16, 3900, sphere(10.7))?.sag).toBe(4200);
});

test.each<[Partial<OrderLens>, string[]]>([
  [{ sag: 6700, sphere: -20, cylinder: -0.5, zurudIvuri: { ...VAULT, depth: 700 } }, []],
  [{ sag: null }, ["Flèche à renseigner"]],
  [{ diameter: 15 as OrderLens["diameter"] }, ["Ø 15,0 mm hors gamme (14,8, 15,4, 16,0 et 17,0 mm)"]],
  [{ diameter: 15.4, shape: "oblate", sag: 3400 }, ["Ø 15,4 (3500 à 5000 µm)", "Pas de version oblate"]],
  [{ sphere: 20.25, cylinder: -0.25 }, ["Sphère hors plage", "Cylindre hors plage"]],
  // A lens is made in quarters of a dioptre: "Sph +1,10" is no lens the maker has.
  [{ sphere: 1.1 }, ["Puissances par pas de 0,25"]],
  [{ cylinder: -1.6, axis: 90 }, ["Puissances par pas de 0,25"]],
  [{ addition: 1.9, nearZone: 1.5 }, ["Puissances par pas de 0,25"]],
  [{ addition: 2, nearZone: 1.8 }, ["Zone VP par pas de 0,5 mm"]],
  [{ sphere: -19.75, cylinder: -2.25, axis: 90, addition: 2.5, nearZone: 2.5 }, []],
  [{ sag: 6500, dualSag: 300 }, ["méridien profond"]],
  [{ zurudIvuri: { ...VAULT, depth: 750 } }, ["700 µm de profondeur", "doit être stabilisée"]],
  [{ centerThickness: 50 }, ["Épaisseur centrale hors plage (100 à 1000 µm)"]],
  [{ centerThickness: 1000, cylinder: -0.5, zurudIvuri: { ...VAULT, width: 8, decentration: 8 } }, []],
  // A relief 8 mm wide, or 7.5 mm from the centre, passes the edge of a lens 14.8 mm across.
  [
    { diameter: 14.8, sag: 4000, cylinder: -0.5, zurudIvuri: { ...VAULT, width: 8, decentration: 7.5 } },
    ["7,4 mm de largeur au maximum sur Ø 14,8", "7,4 mm du centre au maximum sur Ø 14,8"],
  ],
  // A stored record is read as it was written: its landing steps, material and shape are taken from selects.
  [{ apsH: 21, apsV: -10 }, ["APS hors plage (Cambré 10 à Plat 20)"]],
  [{ apsV: 1.5 }, ["APS hors plage"]],
  [{ material: "PMMA" as OrderLens["material"] }, ["Matériau PMMA : la VevUder se fait en Boston XO ou XO2"]],
  [{ diameter: 16, shape: "round" as OrderLens["shape"] }, ["Forme round : prolate ou oblate"]],
  // Its fields refuse these; a record written before they did would put "à 200°" onto the order line.
  [{ cylinder: -1, axis: 200 }, ["Axe du cylindre : nombre entier de 0 à 180°"]],
  [{ cylinder: -1, axis: 92.5 }, ["Axe du cylindre"]],
  [{ cylinder: 0, axis: 200 }, []],
  [{ addition: 4.25, nearZone: 2 }, ["Addition hors plage (0,00 à +4,00)"]],
  [{ addition: 2, nearZone: 3.5 }, ["Zone VP hors plage (1,0 à 3,0 mm)"]],
  [{ sag: 4505.5 }, ["Flèche et Double flèche en µm entiers"]],
  // Within its range, a thickness between two µm is not told as out of it.
  [{ centerThickness: 400.5 }, ["Épaisseur centrale en µm entiers"]],
  [{ cylinder: -0.5, zurudIvuri: { ...VAULT, axis: 400 } }, ["axe en degrés entiers de 0 à 360°"]],
])("an order with %j", (change, problems) => {
  expect(orderProblems({ ...LENS, ...change })).toEqual(
    problems.map((text) => expect.stringContaining(text)),
  );
});

test("a sheet with an order missing its sag, or with one out of its diameter's range, names each eye's problem", () => {
  const record = newVevuderRecord();
  const withOrders = (od: Partial<OrderLens> | null, og: Partial<OrderLens> | null) => ({
    ...record,
    eyes: {
      OD: { ...record.eyes.OD, order: od && { ...LENS, ...od } },
      OG: { ...record.eyes.OG, order: og && { ...LENS, ...og } },
    },
  });
  expect(sheetProblems(withOrders({ sag: null }, { sag: 999999 }))).toEqual([
    "OD : Flèche à renseigner.",
    "OG : Flèche hors plage pour Ø 16,0 (3200 à 6700 µm).",
    "OG : Double flèche : le méridien profond dépasse la plage de flèche.",
  ]);
  expect(sheetProblems(withOrders({ sag: -10 }, null))).toEqual([
    "OD : Flèche hors plage pour Ø 16,0 (3200 à 6700 µm).",
  ]);
  expect(sheetProblems(withOrders({ sag: 3200 }, { sag: 6700 }))).toEqual([]);
});

test("an OCT sag is taken when the lens it gives, 300 µm over it, is a sag that some diameter is made in", () => {
  expect([sagRange(15.4), sagRange(16)]).toEqual([
    { min: 3500, max: 5000 },
    { min: 3200, max: 6700 },
  ]);
  expect(OCULAR_SAG_RANGE).toEqual({ min: 2900, max: 6400 });
});

test("the order line names all that is set and nothing else", () => {
  expect(orderLine({ ...LENS, sphere: 0, nearZone: 2 })).toBe(
    "VevUder Ø 16,0 prolate · flèche 4500 µm · APS Standard · Sph Plan · Boston XO",
  );
  const power = { cylinder: -1.25, axis: 170, addition: 1.5, nearZone: 1.5 };
  const options = { wettingCoat: true, centralStiffening: true, centerThickness: 400, zurudIvuri: VAULT };
  expect(orderLine({ ...LENS, dualSag: 300, apsH: -1, apsV: 3, material: "XO2", ...power, ...options })).toBe(
    "VevUder Ø 16,0 prolate · flèche 4500 / 4800 µm (Double flèche 300) · APS H Cambré 1 / V Plat 3 · " +
      "Sph −2,00 Cyl −1,25 à 170° Add +1,50 (zone VP 1,5 mm) · Boston XO2 · Renfort central · épaisseur 400 µm · " +
      "Traitement mouillant · ZurudIvuri 300 µm × 3,0 mm à 45°, 6,0 mm du centre",
  );
});
