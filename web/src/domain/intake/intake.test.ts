import { describe, expect, it } from "vitest";
import {
  BLANK_KERATOMETRY,
  BLANK_REFRACTION,
  compute_first_lens,
  keratometryOfEye,
  normalise_measures,
  originNote,
  PARAM,
  parameterValues,
  type RawMeasures,
  read_fitter_preferences,
} from "../lens";
import { type ExamPick, groupPatients, possiblePatients, type ScannedGroup } from "../topography";
import { previewOf, scannedGroup } from "../topography/test-exams";
import type { CalcResult, EyeRecord } from "../visits";
import {
  birthDateOf,
  blankWearerDraft,
  type CalculationSource,
  capitaliseName,
  creationPlan,
  creationRequest,
  examsForWearer,
  fileOfCalculation,
  fileOfStoredCalculation,
  identityOf,
  MOULDED_CORNEA_NOTICE,
  pastedBirthParts,
  refractionProblem,
  startFromExams,
  storedCalculationProblem,
  type WearerCreationDraft,
  wearerDraftOfPicks,
} from ".";

const draftWith = (fields: Partial<WearerCreationDraft>) => ({ ...blankWearerDraft(), ...fields });
const patientsOf = (...groups: ScannedGroup[]) =>
  groupPatients(groups, { stateOf: () => ({ status: "pending" }) });
const RIGHT_EXAM: ExamPick = { group: scannedGroup("a", "MARTIN Paul"), eye: "OD" };

describe("a new wearer", () => {
  it.each([
    ["jean-pierre", "Jean-Pierre"],
    ["d'arc de l’île", "D'Arc De L’Île"],
    ["McDonald", "McDonald"],
    ["de Gaulle", "de Gaulle"],
  ])("named %s is %s", (typed, name) => expect(capitaliseName(typed)).toBe(name));

  it.each([
    ["5", "3", "1980", "1980-03-05", null],
    ["", "", "", "", null],
    ["5", "3", "80", "", "Date de naissance incomplète (JJ MM AAAA)"],
    ["32", "13", "2012", "", "Date de naissance impossible : 32/13/2012"],
    ["29", "2", "2023", "", "Date de naissance impossible : 29/02/2023"],
    ["29", "2", "2024", "2024-02-29", null],
    ["1", "1", "1899", "", "Date de naissance impossible : 01/01/1899"],
    ["11", "6", "2026", "", "Date de naissance à venir : 11/06/2026"],
    ["10", "6", "2026", "2026-06-10", null],
    ["5", "3", "19801", "", "Date de naissance impossible : 05/03/19801"],
  ])(
    "born %s/%s/%s has the birth date %j, or the problem %j",
    (birthDay, birthMonth, birthYear, day, problem) => {
      const draft = draftWith({ birthDay, birthMonth, birthYear });
      const today = new Date(2026, 5, 10, 23, 30);
      expect([identityOf(draft, today).birthDate, birthDateOf(draft, today).problem]).toEqual([day, problem]);
    },
  );

  it.each([
    // A whole date, pasted into any of the three parts.
    ["05/03/1980", 0, ["05", "03", "1980"]],
    ["5.3.1980", 2, ["5", "3", "1980"]],
    ["1980-03-05", 1, ["05", "03", "1980"]],
    ["5/3/80", 0, ["5", "3", "80"]],
    // Digits beyond the part go on into the next ones.
    ["05031980", 0, ["05", "03", "1980"]],
    ["031980", 1, ["", "03", "1980"]],
    ["050319801", 0, ["05", "03", "19801"]],
    // What the part holds is left to typing.
    ["12", 0, null],
    ["1980", 2, null],
  ] as const)("%s pasted into part %i gives %j", (text, part, parts) => {
    const pasted = pastedBirthParts(text, part, draftWith({}));
    expect(pasted && [pasted.birthDay, pasted.birthMonth, pasted.birthYear]).toEqual(parts);
  });

  it("is still the patient of its exams while the birth date typed is no real day", () => {
    const patients = patientsOf(scannedGroup("a", "MARTIN Paul", { born: "2012-04-09" }));
    const typing = (birthDay: string, birthMonth: string) =>
      possiblePatients(
        patients,
        identityOf(
          draftWith({ lastName: "Martin", firstName: "Paul", birthDay, birthMonth, birthYear: "2012" }),
        ),
      );
    expect([typing("32", "13"), typing("9", "4"), typing("10", "4")].map((own) => own.length)).toEqual([
      1, 1, 0,
    ]);
  });

  it("takes its name and birth date from the exams, and nothing from an unnamed one", () => {
    const named = scannedGroup("a", "MARTIN Paul", { born: "2012-04-09" });
    const unnamed = scannedGroup("b");
    const identities = [named, unnamed].map((group) =>
      identityOf(wearerDraftOfPicks(patientsOf(group)[0], [{ group, eye: "OD" }])),
    );
    expect(identities).toEqual([
      { lastName: "MARTIN", firstName: "Paul", birthDate: "2012-04-09" },
      { lastName: "", firstName: "", birthDate: "" },
    ]);
  });

  it("gets a file at once only for typed measures that no calculation will send", () => {
    const typed = draftWith({
      od: { ...BLANK_REFRACTION, sphere: "-2,5" },
      kerato: { OD: BLANK_KERATOMETRY, OG: { ...BLANK_KERATOMETRY, kFlat: 7.8, eccentricity: 0.4 } },
    });
    expect(creationRequest(typed, creationPlan(typed))).toMatchObject({
      createFile: true,
      refractionOd: { sphere: -2.5 },
      keratometryOg: { kFlat: 7.8, eccentricity: 0.4, steepEccentricity: 0.4 },
    });
    const plans = [
      creationPlan(draftWith({ od: { ...BLANK_REFRACTION, sphere: "0" } })),
      creationPlan(draftWith({ od: { ...BLANK_REFRACTION, axis: "90" } })),
      creationPlan({ ...typed, selectedTopos: [RIGHT_EXAM] }),
      creationPlan({ ...typed, selectedTopos: [RIGHT_EXAM] }, "manual"),
    ];
    expect(plans.map(({ follows }) => follows)).toEqual(["file", "nothing", "calc", "manual"]);
    expect(creationRequest(typed, plans[2]).refractionOd).toEqual({});
  });

  it.each([
    // −2,50 (+1,25) × 20 is −1,25 (−1,25) × 110.
    [
      { sphere: "-2,5", cylinder: "+1,25", axis: "20" },
      { sphere: -1.25, cylinder: -1.25, axis: 110 },
    ],
    [
      { sphere: "-2,5", cylinder: "-1,25", axis: "20" },
      { sphere: -2.5, cylinder: -1.25, axis: 20 },
    ],
    // −2,10 + 1,20 is −0,9000000000000001 in binary: the platform's eye would keep that.
    [
      { sphere: "-2,1", cylinder: "+1,2", axis: "90" },
      { sphere: -0.9, cylinder: -1.2, axis: 180 },
    ],
  ])("files a refraction typed %j as %j, the minus cylinder the platform keeps", (typed, sent) => {
    const draft = draftWith({ od: { ...BLANK_REFRACTION, ...typed } });
    expect(creationRequest(draft, creationPlan(draft)).refractionOd).toEqual(sent);
  });

  // A cylinder is measured with its axis: +1,25 turned to the minus form without one was filed at 90°.
  it.each([
    [{ sphere: "-2,5", cylinder: "+1,25" }, "Axe manquant pour le Cyl +1,25"],
    [{ cylinder: "-0,75" }, "Axe manquant pour le Cyl −0,75"],
    [{ sphere: "-2,5", cylinder: "0" }, null],
    [{ cylinder: "-99" }, null],
    [{ cylinder: "+1,25", axis: "0" }, null],
    [{ sphere: "+29", cylinder: "+5", axis: "90" }, expect.stringContaining("la sphère doit rester")],
  ])("holds a refraction typed %j: %s", (typed, problem) => {
    expect(refractionProblem({ ...BLANK_REFRACTION, ...typed })).toEqual(problem);
  });
});

describe("the start of a calculation", () => {
  const wearer = { id: "w5", lastName: "D'Haÿ", firstName: "Zoé", birthDate: "2010-01-01" };
  const exam = (id: string, more = {}) => scannedGroup(id, "DHAY zoe", more);

  it.each<[string, ScannedGroup[], string[]]>([
    ["one exam an eye", [exam("a", { eye: "og" }), exam("b"), exam("c")], ["b OD", "a OG"]],
    ["no exam of unknown eye", [exam("a", { eye: "" })], []],
    ["no namesake's exam", [exam("a", { born: "1950-01-01" })], []],
    ["no exam that is imported", [exam("imported")], []],
    [
      "no undated exam when the wearer has dated ones",
      [exam("dated", { born: "2010-01-01" }), exam("a")],
      [],
    ],
    [
      "an undated exam when namesakes have other birth dates",
      [exam("b", { born: "1980-01-01" }), exam("a")],
      ["a OD"],
    ],
  ])("proposes %s", (_, groups, picks) => {
    const proposed = examsForWearer(patientsOf(...groups), wearer, new Set(["a", "b", "c"]));
    expect(proposed.map(({ group, eye }) => `${group.id} ${eye}`)).toEqual(picks);
  });

  it("takes each eye's keratometry from its exam or its form, and calculates only a measured eye", () => {
    const lens = { model: "", type: "lens:type:orthok", parameters: [] };
    const fitted: EyeRecord[] = [
      { side: "OD", lens },
      { side: "OG", lens },
    ];
    const start = (OG = BLANK_KERATOMETRY) =>
      startFromExams(
        draftWith({ selectedTopos: [RIGHT_EXAM], kerato: { OD: { ...BLANK_KERATOMETRY, kFlat: 9 }, OG } }),
        { OD: previewOf({ kFlat: 7.9 }) },
        fitted,
        read_fitter_preferences(null),
      );
    expect(start()).toMatchObject({
      sourceLabel: "Topographies lues sur ce poste",
      initial: { OD: { family: "orthok", auto: true, measures: { kFlat: 7.9 } }, OG: { family: null } },
    });
    expect(start({ ...BLANK_KERATOMETRY, kFlat: 8.1, keratoAxis: 20 })).toMatchObject({
      sourceLabel: "Topographies lues sur ce poste, kératométrie saisie (OG)",
      initial: { OG: { family: "orthok", measures: { kFlat: 8.1, keratoAxis: 20 } } },
    });
  });

  it("warns on an eye whose exam was taken on a cornea that the worn ortho-K lens has moulded", () => {
    const orthoK = {
      model: "lens:orthok:vmxm",
      type: "lens:type:rigid",
      parameters: [
        { name: "lens:param:kParameter", value: 7.8 },
        { name: "lens:param:mParameter", value: 3 },
      ],
    };
    const rigid = { model: "lens:rigid:nerio_ds", type: "lens:type:rigid", parameters: [] };
    const start = startFromExams(
      draftWith({ selectedTopos: [RIGHT_EXAM, { group: scannedGroup("b", "MARTIN Paul"), eye: "OG" }] }),
      { OD: previewOf({ kFlat: 7.9 }), OG: previewOf({ kFlat: 7.9 }) },
      [
        { side: "OD", lens: orthoK },
        { side: "OG", lens: rigid },
      ],
      read_fitter_preferences(null),
    );
    expect(start.notices).toEqual({ OD: MOULDED_CORNEA_NOTICE });
  });
});

describe("the file made from a calculation", () => {
  const MODEL = "lens:rigid:nerio_ds";
  const CORNEA = { kFlat: 7.9, kSteep: 7.7, keratometryAxis: 5, eccentricity: 0.5 };
  const MEASURES = { ...CORNEA, sphere: -2, hvid: 11.8 };
  const context = { files: [{ id: "f1", createdAt: "2025-03-07T10:00:00Z" }] };
  const lens = compute_first_lens(MODEL, MEASURES).lens;
  const result = (changes: RawMeasures = {}): CalcResult => ({
    measures: normalise_measures({ ...MEASURES, ...changes }),
    model: MODEL,
    material: null,
    family: null,
    auto: false,
    overrides: {},
    lens,
  });
  const typedIn: CalculationSource = { sourceFileId: null, topoSources: {}, baseEyes: [] };
  const examined = { ...typedIn, send: { topos: [RIGHT_EXAM], topoKerato: { OD: CORNEA } } };

  it("sends an exam's keratometry only when the fitter corrected it", () => {
    const sent = (changes: RawMeasures) =>
      fileOfCalculation({ OD: result(changes) }, examined, context).keratometry.OD;
    expect(sent({ kFlat: 7.904 })).toBeUndefined();
    expect(sent({ kFlat: 7.95 })).toEqual({ ...CORNEA, kFlat: 7.95 });
  });

  // NERIO DS on Kf 7,90 for −2,00, fitted by hand at r0 8,20 and Ø 10,00: the tear lens between 8,20 and 7,90 is
  // 337,5 / 8,20 − 337,5 / 7,90 = −1,56 D, so the lens is −2,00 + 1,56 = −0,44, its quarter −0,50.
  it("sends the lens of the window with the values the fitter fixed", () => {
    const overrides = { [PARAM.baseCurve]: 8.2, [PARAM.totalDiameter]: 10 };
    const fitted = compute_first_lens(MODEL, MEASURES, {}, overrides).lens;
    const file = fileOfCalculation({ OD: { ...result(), overrides, lens: fitted } }, typedIn, context);
    expect(parameterValues(file.lenses.OD?.parameters)).toEqual({
      [PARAM.baseCurve]: 8.2,
      [PARAM.totalDiameter]: 10,
      [PARAM.sphere]: -0.5,
    });
  });

  it("says what it leaves out", () => {
    const file = fileOfCalculation(
      { OD: result({ cylinder: -12 }), OG: result({ kSteep: 8 }) },
      typedIn,
      context,
    );
    expect(file.refraction.OD).toEqual({ sphere: -2, hvid: 11.8 });
    expect(Object.keys(file.lenses)).toEqual(["OD"]);
    expect(file.lines).toEqual([
      "Mesures OD incomplètes : valeurs hors limites",
      expect.stringMatching(/^Lentille OG non enregistrée : Ks \(8,00\)/),
    ]);
  });

  // Beside exams whose export gives no keratometry, the file goes without the lens chosen, which needs a K.
  it("says which eye goes without the lens its model could not be computed for, and why", () => {
    const { kFlat: _flat, kSteep: _steep, ...withoutK } = MEASURES;
    const uncomputed = { ...result(), measures: normalise_measures(withoutK), lens: null };
    const file = fileOfCalculation({ OD: uncomputed }, examined, context);
    expect(file.lenses).toEqual({});
    expect(file.lines).toEqual(["Lentille OD non enregistrée : Kératométrie manquante (Kf et Ks)."]);
  });

  it("says so when a keratometry with Ks flatter than Kf is left out of an eye sent without a lens", () => {
    const measuresOnly = { ...result({ kSteep: 8 }), model: null, lens: null };
    // The right eye has an exam, whose keratometry the platform reads itself.
    const file = fileOfCalculation({ OD: measuresOnly, OG: measuresOnly }, examined, context);
    expect(file.keratometry.OG).toEqual({});
    expect(file.lines).toEqual([
      "Kératométrie OG non envoyée : Ks (8,00) doit être inférieur ou égal à Kf (7,90) : en mm, le méridien serré est le plus cambré.",
    ]);
  });

  // −2,00 (+1,25) 20° is −0,75 (−1,25) 110°: sent as −2,00 alone, the file had another eye's sphere.
  it.each([
    [
      { cylinder: 1.25, axis: 20 },
      { sphere: -0.75, cylinder: -1.25, axis: 110 },
    ],
    [
      { cylinder: 1.25, axis: 120 },
      { sphere: -0.75, cylinder: -1.25, axis: 30 },
    ],
    [
      { cylinder: -1.25, axis: 20 },
      { sphere: -2, cylinder: -1.25, axis: 20 },
    ],
  ])("sends a refraction %o in minus cylinder, whole", (typed, sent) => {
    const file = fileOfCalculation({ OD: result(typed) }, typedIn, context);
    expect(file.refraction.OD).toEqual({ ...sent, hvid: 11.8 });
    expect(file.lines).toEqual([]);
  });

  it("says when a model is not made in the chosen material", () => {
    const inPmma = { ...result(), material: "single_vision:material:pmma" };
    const results = { OD: inPmma, OG: { ...inPmma, model: "lens:rigid:nerio_vantor" } };
    expect(fileOfCalculation(results, typedIn, context).lines).toEqual([
      "Lentille OG calculée en Boston EO (Dk58) : ce modèle n'existe pas en PMMA",
    ]);
  });

  it.each<[Partial<CalculationSource>, string]>([
    [{}, "kératométrie saisie au clavier, sans topographie."],
    [{ sourceFileId: "f1" }, "mesures reprises du dossier du 07/03/2025 (sans topographie)."],
    [
      { sourceFileId: "f1", topoSources: { OG: "local_1" }, baseEyes: [{ side: "OG", hasTopography: true }] },
      "topographie gardée sur le poste qui a fait le calcul.",
    ],
  ])("notes where an eye without an exam got its measures: %o", (source, text) => {
    const { origins } = fileOfCalculation(
      { OD: result(), OG: result() },
      { ...examined, ...source },
      context,
    );
    expect(originNote(origins)).toBe(`Calcul fait dans Orvane Veltra. OG : ${text}`);
  });

  describe("an eye without an exam whose keratometry the file on screen filled", () => {
    const shown = {
      fileId: "f1",
      label: "Adaptation",
      eyes: [{ side: "OG" as const, ...CORNEA, sphere: -2, hasTopography: true }],
      topoSources: { OD: "f1", OG: "f1" },
    };
    const startedWith = (kerato: Parameters<typeof keratometryOfEye>[0]) =>
      startFromExams(
        draftWith({
          selectedTopos: [RIGHT_EXAM],
          kerato: { OD: BLANK_KERATOMETRY, OG: keratometryOfEye(kerato) },
        }),
        { OD: previewOf({ kFlat: 7.8 }) },
        [],
        read_fitter_preferences(null),
        shown,
      );

    it("takes it from that file, whose topography goes with it and the note says so", () => {
      const start = startedWith(CORNEA);
      expect(start.sourceLabel).toBe("Topographies lues sur ce poste, kératométrie du Adaptation (OG)");
      const file = fileOfCalculation({ OD: result(), OG: result() }, start, context);
      expect(file.topoOrigin).toEqual({ OG: "f1" });
      expect(file.keratometry.OG).toEqual(CORNEA);
      expect(originNote(file.origins)).toBe(
        "Calcul fait dans Orvane Veltra. OG : mesures reprises du dossier du 07/03/2025, qui porte la topographie.",
      );
    });

    it("is typed once the fitter changed it, and nothing of the file goes with it", () => {
      const start = startedWith({ ...CORNEA, kFlat: 7.95 });
      expect(start.sourceLabel).toBe("Topographies lues sur ce poste, kératométrie saisie (OG)");
      const file = fileOfCalculation({ OD: result(), OG: result({ kFlat: 7.95 }) }, start, context);
      expect(file.topoOrigin).toEqual({});
      expect(originNote(file.origins)).toBe(
        "Calcul fait dans Orvane Veltra. OG : kératométrie saisie au clavier, sans topographie.",
      );
    });
  });

  // −2,00 (+1,25) is −0,75 (−1,25) whatever its axis; the axis turned from a missing one was filed at 90°.
  it("sends a stored plus cylinder without its axis transposed, and no axis", () => {
    const eyes: EyeRecord[] = [{ side: "OD", ...MEASURES, cylinder: 1.25, axis: null }];
    const file = fileOfStoredCalculation({ eyes }, () => "f1", context);
    expect(file.refraction.OD).toEqual({ sphere: -0.75, cylinder: -1.25, hvid: 11.8 });
    const finer: EyeRecord[] = [{ side: "OD", ...MEASURES, sphere: -1.35, cylinder: 0.6, axis: 10 }];
    expect(fileOfStoredCalculation({ eyes: finer }, () => "f1", context).refraction.OD).toMatchObject({
      sphere: -0.75,
    });
  });

  // Its cylinder edited to −12 on the card, the file was created with the sphere and axis alone.
  it.each<[Partial<EyeRecord>, string]>([
    [
      { cylinder: -12, axis: 90 },
      "OG : Cylindre −12,00 : le dossier Orvane le prend de −10,00 à 0,00. Corrigez-le, ou gardez le calcul sur ce poste.",
    ],
    // +25,00 (+10,00) is filed +35,00 (−10,00).
    [
      { sphere: 25, cylinder: 10, axis: 90 },
      "OG : Sphère 35,00 : le dossier Orvane le prend de −30,00 à 30,00. Corrigez-le, ou gardez le calcul sur ce poste.",
    ],
    // Read from a platform file's eye, finer than any form types them: the core refuses the whole file.
    [{ axis: 12.5 }, "OG : Axe 12,5 : pas un nombre entier. Corrigez-le, ou gardez le calcul sur ce poste."],
    [
      { sphere: -2.125 },
      "OG : Sphère −2,125 : 2 décimales au plus. Corrigez-le, ou gardez le calcul sur ce poste.",
    ],
    // Kept by an earlier version: the file would go with the lens, and with half its keratometry or none.
    [
      { kFlat: 11.4 },
      "OG : Kf 11,40 : le dossier Orvane le prend de 5,00 à 11,00. Corrigez-le, ou gardez le calcul sur ce poste.",
    ],
    [
      { eccentricity: -1.6 },
      "OG : e plat −1,60 : le dossier Orvane le prend de −1,50 à 2,00. Corrigez-le, ou gardez le calcul sur ce poste.",
    ],
    [
      { kSteep: 8.1 },
      "OG : Ks (8,10) doit être inférieur ou égal à Kf (7,90) : en mm, le méridien serré est le plus cambré. Corrigez-les, ou gardez le calcul sur ce poste.",
    ],
    // Past an end by less than the decimals it is shown with, a value is written with those it has.
    [
      { pupilDiameter: 10.04 },
      "OG : Pupille 10,04 : le dossier Orvane le prend de 1,0 à 10,0. Corrigez-le, ou gardez le calcul sur ce poste.",
    ],
    [
      { hvid: 15.04 },
      "OG : DIV 15,04 : le dossier Orvane le prend de 8,0 à 15,0. Corrigez-le, ou gardez le calcul sur ce poste.",
    ],
  ])("holds back a stored calculation with a measure its file would leave out: %o", (measures, reason) => {
    const eyes: EyeRecord[] = [
      { side: "OD", ...MEASURES },
      { side: "OG", ...MEASURES, ...measures },
    ];
    expect(storedCalculationProblem({ eyes: [eyes[0]] })).toBeNull();
    expect(storedCalculationProblem({ eyes })).toBe(reason);
  });

  it("sends a stored lens as it was retouched, and not one that the platform does not know", () => {
    const retouched = lens && {
      ...lens,
      parameters: lens.parameters.map((one) => (one.name.endsWith(":sphere") ? { ...one, value: -9 } : one)),
    };
    const eyes: EyeRecord[] = [
      { side: "OD", ...MEASURES, hasTopography: true, lens: retouched },
      { side: "OG", ...MEASURES, lens: lens && { ...lens, model: "lens:rigid:vantor_k" } },
    ];
    const file = fileOfStoredCalculation({ eyes }, () => "f1", context);
    expect(file.lenses.OD?.parameters).toContainEqual({ name: "lens:param:sphere", value: -9 });
    expect(file.topoOrigin).toEqual({ OD: "f1" });
    expect(file.lines).toEqual([
      "Lentille OG non envoyée : Vantor K inconnue de Orvane, lentille gardée sur ce poste",
    ]);
  });
});
