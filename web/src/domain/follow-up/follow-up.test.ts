import { expect, test } from "vitest";
import { PARAM } from "@/domain/lens";
import { EYE, valuesOf } from "@/domain/lens/test-support";
import {
  applyOptimisation,
  changesFrom,
  controlSummary,
  copiedQuestionnaire,
  formsOf,
  isControlComplete,
  keepRetouches,
  type Optimisation,
  optimisationLabel,
  patchEntries,
  readControlEntry,
  slitLampRows,
  toolsToApply,
  uncomputedNotice,
} from "./index";
import { examine, lensOf } from "./test-support";

const RIGID = lensOf("rigid:nerio_ds", { totalDiameter: 9.6, baseCurve: 7.8, sphere: -3 });
const SOFT = lensOf("soft:sovra_s", { totalDiameter: 14.3, baseCurve: 8.7, sphere: -3 });

test("each lens gets its forms", () => {
  const filedAsRigid = lensOf("rigid:vmxm", { kParameter: 8, mParameter: 0 });
  const lenses = [
    filedAsRigid,
    SOFT,
    lensOf("rigid:solance_prog_as", {}),
    RIGID,
    { ...RIGID, model: "", parameters: [] },
  ];
  expect(lenses.map(formsOf)).toEqual([["vmx"], ["soft"], ["solance", "rigid"], ["lrpg", "rigid"], []]);
});

test("a proposal changes what reads otherwise to the hundredth", () => {
  const current = { baseCurve: 7.8, steepBaseCurve: 7.85, sphere: -3 };
  // 7.805 reads 7.81, though 7.805 − 7.80 is 0.00499… in binary; 7.80 + 0.05 reads 7.85; a missing value is 0.
  const proposed = { baseCurve: 7.805, steepBaseCurve: 7.8 + 0.05, sphere: -3.004, addition: 0, prism: 0.01 };
  expect(changesFrom(current, proposed)).toEqual([
    ["baseCurve", 7.805],
    ["prism", 0.01],
  ]);
});

test("the new sphere is set first, then follows the new base curve", () => {
  const optimisation: Optimisation = {
    before: RIGID,
    tools: { lrpg: [[PARAM.baseCurve, 7.9]], rigid: [[PARAM.sphere, -4]] },
    manual: [[PARAM.totalDiameter, 9.8]],
  };
  expect(valuesOf(applyOptimisation(optimisation, EYE))).toEqual({
    totalDiameter: 9.8,
    baseCurve: 7.9,
    sphere: -3.5,
  });
  expect(optimisationLabel(optimisation)).toBe(
    "Lentille optimisée : puissance, adaptation, retouchée à la main",
  );
});

test("an eye optimised before is handed back without changes once its answers ask for none", () => {
  const changes = { lrpg: [[PARAM.baseCurve, 7.9]] } as const;
  expect(toolsToApply({ OD: changes, OG: {} }, { OG: true })).toEqual({ OD: changes, OG: {} });
  expect(toolsToApply({ OD: { lrpg: [] } }, { OG: false })).toEqual({});
});

test("a retouch survives a new proposal, unless that changes its parameter", () => {
  const earlier: Optimisation = { before: RIGID, manual: [[PARAM.baseCurve, 7.7]] };
  const after = (name: string, value: number) =>
    keepRetouches(earlier, { before: RIGID, tools: { lrpg: [[name, value]] } }, EYE);
  expect(after(PARAM.totalDiameter, 9.8)).toEqual({ manual: earlier.manual, dropped: [] });
  expect(after(PARAM.baseCurve, 7.9)).toEqual({ manual: [], dropped: [PARAM.baseCurve] });
});

test("a patch changes only its own members, and can clear one", () => {
  const OD = readControlEntry({
    overRef: { sphere: 1, add: 2 },
    slitLamp: { mobility: "slow", comment: "Vu" },
  });
  expect(patchEntries({ OD }, { OD: { overRef: { sphere: 0 }, slitLamp: { mobility: undefined } } })).toEqual(
    {
      OD: { overRef: { sphere: 0, cyl: 0, axis: 0, add: 2 }, slitLamp: { comment: "Vu" } },
    },
  );
});

test("a summary gathers the entry, the forms' rows and the lens's variations", () => {
  const row = (group: string, label: string, value: unknown) => ({ group, label, value });
  const { sections, comment, variations } = controlSummary({
    control: {
      overRef: { sphere: 0.5, axis: 90 },
      slitLamp: { fluoCenter: "flat", fluoCenterValue: 0.1, staining3h9h: true, comment: " À revoir " },
    },
    answers: {
      rigid: { summary: [row("Rotation de la lentille", "Rotation", "10°"), row("Vide", "Rien", ""), null] },
      lrpg: { summary: [row("Lampe à fente", "Perte de lentilles", "Oui")] },
    },
    optimisation: { before: RIGID },
    lens: lensOf("rigid:nerio_ds", { prism: 1.5, totalDiameter: 9.6, sphere: -3.5, baseCurve: 7.7 }),
  });
  expect(
    sections.map(({ title, rows }) => [title, ...rows.map(({ label, value }) => `${label} ${value}`)]),
  ).toEqual([
    ["Sur-réfraction", "Sphère +0,50"],
    ["Lampe à fente", "Fluo centre Plate (0,10 mm)", "Kératite 3h-9h Oui", "Perte de lentilles Oui"],
    ["Rotation de la lentille", "Rotation 10°"],
  ]);
  expect(comment).toBe("À revoir");
  // Noted before the field held the sphere to ±30 D.
  expect(controlSummary({ control: { overRef: { sphere: 50 } } }).sections).toEqual([]);
  expect(variations.map(Object.values)).toEqual([
    ["r0", "7,80", "7,70", "−0,10"],
    ["Sph", "−3,00", "−3,50", "−0,50"],
    ["Prisme", "0,00", "1,50", "+1,50"],
  ]);
  expect(isControlComplete({ control: readControlEntry(), answers: { rigid: { summary: [] } } })).toBe(false);
});

test("a fluorescein depth beyond the millimetre its field takes is not told", () => {
  expect(slitLampRows({ fluoCenter: "steep", fluoCenterValue: 5 })).toEqual([
    { label: "Fluo centre", value: "Serrée" },
  ]);
});

test("copying the questionnaire takes the wearer's answers and leaves the eye's own", () => {
  const soft = (answers: object) => examine(SOFT, { answers: { soft: { answers } } });
  expect(
    copiedQuestionnaire(soft({ vl: true, pushUp: "good" }), soft({ halos: true, comfort: "bad" })),
  ).toEqual(["soft", { answers: { vl: true, comfort: "bad" } }]);
  expect(copiedQuestionnaire(examine(RIGID), soft({}))).toBeNull();
});

test("a model that is not computed comes with its limits", () => {
  expect(uncomputedNotice(RIGID)).toBeNull();
  expect(uncomputedNotice(lensOf("rigid:kymo", {}))?.text).not.toMatch(/gamme inconnue|déduite/);
  expect(uncomputedNotice(lensOf("rigid:maison", {}))?.text).toMatch(/gamme inconnue.*déduite.*5 D par mm/);
});
