import { expect, test } from "vitest";
import type { LensRecord } from "@/domain/lens";
import { valuesOf } from "@/domain/lens/test-support";
import type { OverRefraction } from "../control-entry";
import { byKey, examine, lensOf } from "../test-support";
import { concludeEye } from "../tools";
import type { SoftAnswers } from "./answers";
import { assessSoft } from "./assess";

const FIT = { totalDiameter: 14.3, baseCurve: 8.7, sphere: -3 };
const SPHERE = lensOf("soft:sovra_s", FIT);
const TORIC = lensOf("soft:sovra_t", { ...FIT, cylinder: -1.5, cylinderAxis: 180 });
const dodev = (addition: number) =>
  lensOf("soft:ilvo_t", { totalDiameter: 14.2, baseCurve: 8.6, sphere: 1, addition });
const MULTIFOCAL = lensOf("soft:sovra_multifocal_near", { ...FIT, totalDiameter: 14, addition: 2.5 });

const examOf = (lens: LensRecord, overRef: Partial<OverRefraction>, answers: SoftAnswers = {}, choice = 0) =>
  examine(lens, { overRef, answers: { soft: { answers, choice } } });

// biome-ignore format: a table
test.each<[string, LensRecord, Partial<OverRefraction>, SoftAnswers, Record<string, number>, said?: string]>([
  ["too big", SPHERE, {}, { diameter: "tooBig" }, { totalDiameter: 13.8, baseCurve: 8.4 }],
  ["a DODEV too big", dodev(1), {}, { diameter: "tooBig" }, { totalDiameter: 13.8, baseCurve: 8.3 }],
  ["low and loose is tightened, once", SPHERE, {}, { verticalCentering: "tooLowUnacceptable", mobility: "excessive" }, { baseCurve: 8.4 }],
  ["low is enlarged", SPHERE, {}, { verticalCentering: "tooLowUnacceptable" }, { totalDiameter: 14.8, baseCurve: 9 }],
  ["a contradiction leaves the coupling", SPHERE, {}, { diameter: "tooLittle", mobility: "insufficient", pushUp: "excessive" }, { totalDiameter: 14.8, baseCurve: 9 }, "ajustements de r0"],
  ["a diameter that is not made", lensOf("soft:sovra_s", { ...FIT, totalDiameter: 14.2 }), {}, { diameter: "tooLittle" }, { totalDiameter: 14.7, baseCurve: 9 }, "(13,80, 14,30, 14,80)"],
  ["a cylinder on the lens's axis adds", TORIC, { sphere: 0.25, cyl: -0.75, axis: 180 }, {}, { sphere: -2.75, cylinder: -2.25 }],
  ["a cylinder across it subtracts", TORIC, { cyl: -0.5, axis: 90 }, {}, { sphere: -3.5, cylinder: -1 }],
  // A cylinder of 1.50 turned by 10° leaves 2 × 1.50 × sin 10° = 0.50 at 45° from the mean of the two axes.
  ["a lens turned clockwise gets that angle added", TORIC, { sphere: 0.25, cyl: -0.5, axis: 40 }, { rotation: 10 }, { cylinderAxis: 10 }],
  ["and anticlockwise, taken off", TORIC, { sphere: 0.25, cyl: -0.5, axis: 140 }, { rotation: 10, clockwise: false }, { cylinderAxis: 170 }],
  ["an unstable lens keeps its power", TORIC, { sphere: -1 }, { rotation: 25, mobility: "excessive" }, { baseCurve: 8.4 }, "Rotation de plus de 20°"],
  ["an axis of 0 is not changed into 180", lensOf("soft:sovra_t", { ...FIT, cylinder: -1.5, cylinderAxis: 0 }), {}, {}, {}],
  ["more addition", MULTIFOCAL, { add: 1 }, {}, { addition: 3.25 }],
  ["too little to change level", MULTIFOCAL, { add: 0.25 }, {}, {}, "binoculaire VL."],
  ["hardly any addition", MULTIFOCAL, { add: -2.25 }, {}, { addition: 1.75 }, "unifocale"],
  ["the next profile", dodev(2), { add: 0.5 }, {}, { addition: 3 }],
  ["the last profile", dodev(3), { add: 0.75 }, {}, {}, "ou contactez l'assistance technique."],
  ["a single-vision wearer who needs an addition is told once", SPHERE, { add: 1 }, { vp: true }, {}, "Envisagez un équipement"],
  ["bad wettability explains the discomfort", SPHERE, {}, { comfort: "bad", wettability: "bad" }, {}, "Mouillabilité mauvaise"],
])("%s", (_name, lens, overRef, answers, expected, said = undefined) => {
  const { changes, proposal } = assessSoft(examOf(lens, overRef, answers));
  expect(byKey(changes)).toEqual(expected);
  expect(proposal.messages).toEqual(said ? [expect.stringContaining(said)] : []);
});

test.each<[LensRecord, Partial<OverRefraction>, object[]]>([
  [SPHERE, { cyl: -0.25, axis: 90 }, [{ model: SPHERE.model, sphere: -3 }]],
  [
    SPHERE,
    { cyl: -0.5, axis: 90 },
    [
      { model: SPHERE.model, sphere: -3.25 },
      { model: TORIC.model, sphere: -3, cylinder: -0.75, axis: 90 },
    ],
  ],
  // +0,50 (−0,50 à 90°) typed as 0 (+0,50 à 180°): its spherical equivalent is +0,25.
  [
    SPHERE,
    { cyl: 0.5, axis: 180 },
    [
      { model: SPHERE.model, sphere: -2.75 },
      { model: TORIC.model, sphere: -2.5, cylinder: -0.75, axis: 90 },
    ],
  ],
  [SPHERE, { cyl: -1, axis: 20 }, [{ model: TORIC.model, cylinder: -1, axis: 20 }]],
  [
    TORIC,
    { sphere: 1, cyl: -1, axis: 90 },
    [
      { model: TORIC.model, sphere: -3, cylinder: -0.75, axis: 180 },
      { model: SPHERE.model, sphere: -3.25 },
    ],
  ],
  [TORIC, { sphere: 1.5, cyl: -1.5, axis: 90 }, [{ model: SPHERE.model, sphere: -3 }]],
])("the residual cylinder ranks the geometries (%#)", (lens, overRef, lenses) => {
  expect(assessSoft(examOf(lens, overRef)).proposal.choices.map(({ lens }) => lens)).toMatchObject(lenses);
});

// Read without them, the lens was assessed on a Ø of 14,20, an r0 of 8,40 and an axis of 180°, which it was given.
test("a lens without its diameter, base curve or axis is given none of them", () => {
  const lens = lensOf("soft:sovra_t", { sphere: -3, cylinder: -1.5 });
  expect(assessSoft(examOf(lens, {})).changes).toEqual([]);
  expect(byKey(assessSoft(examOf(lens, { sphere: -0.5 })).changes)).toEqual({ sphere: -3.5 });
});

// Over −0,50 (−0,75) 90°, a −3,00 (−1,50) lens needs −4,25 (−0,75) at 180° but −3,50 (−2,25) at 90°: with a
// cylinder over it, the sphere too is worked out of the lens's own cylinder and axis, and of nothing else.
test.each([
  ["without its axis", { sphere: -3, cylinder: -1.5 }],
  ["without its cylinder", { sphere: -3, cylinderAxis: 90 }],
])("a toric lens %s is given no power worked out over a cylinder", (_, values) => {
  const lens = lensOf("soft:sovra_t", { totalDiameter: 14.3, baseCurve: 8.7, ...values });
  expect(assessSoft(examOf(lens, { sphere: -0.5, cyl: -0.75, axis: 90 })).changes).toEqual([]);
});

test("the power of another model is not applied, and a choice that is gone falls back", () => {
  const toric = assessSoft(examOf(SPHERE, { sphere: -1, cyl: -0.5, axis: 90 }, {}, 1));
  expect(toric.changes).toEqual([]);
  expect(toric.warning).toContain("SOVRA T. La puissance (sphère, cylindre, axe)");
  expect(byKey(assessSoft(examOf(SPHERE, { sphere: -1 }, {}, 1)).changes)).toEqual({ sphere: -4 });
});

test("a base curve that is proposed unchanged does not follow the new diameter", () => {
  const { proposed } = concludeEye(examOf(SPHERE, {}, { diameter: "tooLittle", mobility: "excessive" }));
  expect(valuesOf(proposed)).toEqual({ ...FIT, totalDiameter: 14.8 });
});
