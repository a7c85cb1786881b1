import { describe, expect, test, vi } from "vitest";
import type { Side } from "@/domain/side";
import { measuredShare, takesOf, togglePick } from "./best-take";
import {
  describeExam,
  examWarnings,
  type PreviewState,
  passesFilter,
  type ScannedGroup,
  type TopographyPreview,
  withOwnMeasures,
} from "./exams";
import {
  examsOf,
  groupPatients,
  mayBelongTo,
  nameTokens,
  patientOfWearer,
  proposePicks,
  wearerMatcher,
} from "./patients";
import { PreviewCache } from "./preview-cache";
import { sampleMap } from "./test-corneas";
import { previewOf, scannedGroup } from "./test-exams";

const ready = (members: Partial<TopographyPreview> = {}, share = 1): PreviewState => ({
  status: "ready",
  preview: previewOf(members),
  measuredShare: share,
});

const patientsOf = (groups: ScannedGroup[], states: Record<string, PreviewState> = {}) =>
  groupPatients(groups, { stateOf: ({ id }) => states[id] ?? { status: "pending" } });

test.each([
  ["easygraph", ["keratograph"], true],
  ["tms_native", ["tms4"], true],
  ["tms5_native", ["tms5_native"], true],
  ["tms4", ["tms_native"], false],
  ["medmont", ["atlas"], false],
  ["medmont", [], true],
])("a %s exam under the filter %j", (topographer, selected, passes) => {
  expect(passesFilter(scannedGroup("a", "", { topographer }), selected)).toBe(passes);
});

test("another exam's header gives neither patient, eye nor keratometry", () => {
  const header = {
    patientName: "AUTRE Paul",
    eye: "OS",
    warnings: ["XREF.dat commence par un autre examen (1) que"],
  };
  const [patient] = patientsOf([scannedGroup("a", "", { eye: "unknown" })], { a: ready(header) });
  expect(patient).toMatchObject({ tokens: [], sessions: [{ exams: [{ eye: null }] }] });
  expect(withOwnMeasures(previewOf(header))).toMatchObject({ kFlat: null, kSteep: null, kAxis: null });
  expect(withOwnMeasures(previewOf({ warnings: ["Autre réserve"] })).kFlat).toBe(7.9);
});

const RIGHT_BCS = "Œil droit (R) dans le fichier, mais Orvane l'enregistrerait comme œil gauche (OS).";

type EyeCase = [string, string, Partial<TopographyPreview> | null, Side | null, string[]];

test.each<EyeCase>([
  ["od", "OS", null, null, ["Le nom du fichier dit OD, l'examen dit OG : choisissez l'œil."]],
  ["og", "RIGHT", null, null, ["Le nom du fichier dit OG, l'examen dit OD : choisissez l'œil."]],
  ["od", "OD", null, "OD", []],
  ["unknown", "OS", null, "OG", []],
  ["og", "UNKNOWN", null, "OG", []],
  // The patient record takes its eye from the file name; the export's header says otherwise.
  ["od", "OD", { eye: "Left" }, null, ["Le nom du fichier dit OD, l'examen dit OG : choisissez l'œil."]],
  ["og", "", { eye: "OD" }, null, ["Le nom du fichier dit OG, l'examen dit OD : choisissez l'œil."]],
  ["od", "", { eye: "OD" }, "OD", []],
  ["unknown", "", { eye: "OS" }, "OG", []],
  // A right-eye .bcs is previewed as the left eye, which the platform would record it as.
  ["od", "OD", { eye: "OS", warnings: [RIGHT_BCS] }, "OD", [RIGHT_BCS]],
  [
    "og",
    "OG",
    { eye: "OS", warnings: [RIGHT_BCS] },
    null,
    ["Le nom du fichier dit OG, l'examen dit OD : choisissez l'œil.", RIGHT_BCS],
  ],
  // Another exam's header tells nothing of this one.
  [
    "od",
    "",
    { eye: "OS", warnings: ["XREF.dat commence par un autre examen (1) que"] },
    "OD",
    ["XREF.dat commence par un autre examen (1) que"],
  ],
])(
  "a file name of eye %s, a patient record of eye %s and a header %j give the eye %s",
  (eye, written, header, side, warnings) => {
    const group = scannedGroup("a", "DOE Ann", { eye });
    if (group.patient_info) group.patient_info.eye = written;
    const state: PreviewState = header ? ready(header) : { status: "pending" };
    const exam = describeExam(group, state);
    expect([exam.eye, examWarnings(exam)]).toEqual([side, warnings]);
    const ann = { lastName: "Doe", firstName: "Ann" };
    expect(
      proposePicks(patientsOf([group], { a: state }), ann, new Set(["a"])).map((pick) => pick.eye),
    ).toEqual(side ? [side] : []);
  },
);

describe("patients", () => {
  test("a name is its words, without order or accents; one made of a file name, without sides or instruments", () => {
    expect(nameTokens("Zoé_d'ARC-lefèvre OS Pentacam 2", true)).toEqual(["ARC", "LEFEVRE", "ZOE"]);
    // An elided letter is no word of the name's, whichever way the name was read.
    expect(nameTokens("Zoé_d'ARC-lefèvre OS Pentacam 2")).toEqual([
      "ARC",
      "LEFEVRE",
      "OS",
      "PENTACAM",
      "ZOE",
    ]);
  });

  test("names read from the export's patient fields are kept whole; names made of file names lose eye words", () => {
    const atlas = { topographer: "atlas", files: ["/exports/scan.csv"] };
    const phoenix = (file: string) => ({ topographer: "phoenix", files: [`/exports/${file}`] });
    const patients = patientsOf([
      scannedGroup("droit", "DROIT Jean", atlas),
      scannedGroup("gauche", "GAUCHE Jean", atlas),
      scannedGroup("rossi-m", "Rossi M", { ...atlas, topographer: "ca200" }),
      scannedGroup("rossi-l", "Rossi L", { ...atlas, topographer: "ca200" }),
      scannedGroup("nobody", "PATIENT Inconnu", atlas),
      scannedGroup("nobody-else", "PATIENT Inconnu", atlas),
      scannedGroup("martin-od", "MARTIN OD"),
      scannedGroup("martin-os", "MARTIN OS"),
      scannedGroup("martin-j", "MARTIN J"),
      scannedGroup("sirius-stem", "LEROY OD", phoenix("LEROY_OD_1.csv")),
      scannedGroup("sirius-fields", "LEROY Gauche", phoenix("exam_1.csv")),
      scannedGroup("sirius-other", "LEROY", phoenix("LEROY_OS_2.csv")),
      // The D of a particle is no right eye's: one person, whichever export named her.
      scannedGroup("dhay-fields", "D'Haÿ Zoé", atlas),
      scannedGroup("dhay-stem", "D'HAY ZOE"),
    ]);
    const outline = (patient: (typeof patients)[number]) =>
      [
        patient.tokens.join(" "),
        ...examsOf(patient)
          .map(({ group }) => group.id)
          .sort(),
      ].join(" · ");
    expect(patients.map(outline).sort()).toEqual([
      " · nobody",
      " · nobody-else",
      "DROIT JEAN · droit",
      "GAUCHE JEAN · gauche",
      "GAUCHE LEROY · sirius-fields",
      "HAY ZOE · dhay-fields · dhay-stem",
      "J MARTIN · martin-j",
      "L ROSSI · rossi-l",
      "LEROY · sirius-other · sirius-stem",
      "M ROSSI · rossi-m",
      "MARTIN · martin-od · martin-os",
    ]);
    const [droit, gauche] = [
      { lastName: "Droit", firstName: "Jean" },
      { lastName: "Gauche", firstName: "Jean" },
    ];
    const match = wearerMatcher([droit, gauche]);
    expect(patients.filter((patient) => match(patient)).map(match)).toEqual([droit, gauche]);
    expect(proposePicks(patients, gauche, new Set(["droit", "gauche"]))).toMatchObject([
      { group: { id: "gauche" } },
    ]);
    expect(mayBelongTo(scannedGroup("droit", "DROIT Jean", atlas), gauche)).toBe(false);
    expect(mayBelongTo(scannedGroup("martin-od", "MARTIN OD"), { lastName: "Martin" })).toBe(true);
  });

  test("exams gather by patient and by local day, newest first", () => {
    const groups = [
      scannedGroup("old", "MARTIN Léa"),
      scannedGroup("late", "", { eye: "unknown" }),
      scannedGroup("unset-clock", "DURAND Paul"),
      scannedGroup("nobody", "PATIENT Inconnu"),
      scannedGroup("nobody-else"),
    ];
    const patients = patientsOf(groups, {
      old: ready(),
      late: ready({ patientName: "lea martin", eye: "OS", captureDate: "2025-03-07T23:30:00Z" }),
      "unset-clock": ready({ captureDate: "1970-01-01T00:00:00" }),
    });
    const outline = patients.map(({ displayName, sessions }) => [
      displayName,
      ...sessions.map(({ day, exams }) => `${day} ${exams.map(({ eye }) => eye)}`),
    ]);
    expect(outline).toEqual([
      ["DURAND Paul", "2025-06-01 OD"],
      ["MARTIN Léa", "2025-03-08 OG", "2025-03-07 OD"],
      ["Patient non identifié", "null OD"],
      ["Patient non identifié", "null OD"],
    ]);
  });

  test("namesakes are told apart by birth date, and never guessed", () => {
    const patients = patientsOf([
      scannedGroup("a", "MARTIN Jean", { born: "1960-01-05" }),
      scannedGroup("b", "MARTIN Jean", { born: "1995-08-20" }),
      scannedGroup("c", "MARTIN Jean"),
    ]);
    const jean = (birthDate: string | null) => ({ lastName: "Martin", firstName: "Jean", birthDate });
    const [father, son] = [jean("1960-01-05T00:00:00"), jean("1995-08-20")];
    expect(patients.map(wearerMatcher([father, son]))).toEqual([father, son, null]);
    expect(patients.map(wearerMatcher([son]))).toEqual([null, son, null]);
    expect(patientOfWearer(patients, jean(null))).toBeNull();
    expect(proposePicks(patients, son, new Set(["a", "b"]))).toMatchObject([
      { group: { id: "b" }, eye: "OD" },
    ]);
    expect(proposePicks(patients, son, new Set(["b"]), ["OG"])).toEqual([]);
    expect(wearerMatcher([{ lastName: "X" }])(patientsOf([scannedGroup("d")])[0])).toBeNull();
  });
});

describe("an exam without a birth date beside a dated namesake", () => {
  // A father's exam of 2024, and his son's exam of today, which gives no birth date.
  const groups = [
    scannedGroup("father-2024", "MARTIN Jean", { born: "1961-04-02" }),
    scannedGroup("son-today", "MARTIN Jean"),
  ];
  const states = {
    "father-2024": ready({ captureDate: "2024-05-14T10:00:00" }),
    "son-today": ready({ captureDate: "2026-12-30T09:30:00" }),
  };
  const jean = (birthDate: string | null) => ({ lastName: "Martin", firstName: "Jean", birthDate });
  const [father, son, unborn] = [jean("1961-04-02"), jean("2011-06-15"), jean(null)];

  test("stays a patient of its own, without a birth date", () => {
    expect(
      patientsOf(groups, states).map(({ birthDate, namesakeBirthDates }) => [birthDate, namesakeBirthDates]),
    ).toEqual([
      [null, ["1961-04-02"]],
      ["1961-04-02", []],
    ]);
  });

  test.each<[string, string[], ScannedGroup[]]>([
    ["the father", ["father-2024"], groups],
    ["the son", ["son-today"], groups],
    ["a wearer of no birth date", [], groups],
    [
      "the father, when no exam of the name is dated",
      ["son-today"],
      [scannedGroup("son-today", "MARTIN Jean")],
    ],
  ])("is proposed to %s as its name and birth dates allow", (who, picked, scanned) => {
    const wearer = { "the son": son, "a wearer of no birth date": unborn }[who] ?? father;
    const patients = patientsOf(scanned, states);
    const available = new Set(scanned.map(({ id }) => id));
    expect(proposePicks(patients, wearer, available).map(({ group }) => group.id)).toEqual(picked);
  });

  test("is matched to a wearer whose birth date no dated exam carries", () => {
    const patients = patientsOf(groups, states);
    expect(patients.map(wearerMatcher([father, son]))).toEqual([son, father]);
    expect(patients.map(wearerMatcher([father]))).toEqual([null, father]);
    expect(patients.map(wearerMatcher([unborn]))).toEqual([null, unborn]);
  });
});

describe("takes", () => {
  test("rank by completeness, readability, warnings, measured share, keratometry, date and id", () => {
    const newer = { captureDate: "2025-03-07T11:00:00" };
    const ranked: [string, PreviewState][] = [
      ["z-newest", ready(newer, 0.99)],
      ["a", ready()],
      ["b", ready()],
      ["no-k", ready({ ...newer, kSteep: null })],
      ["blink", ready(newer, 0.9)],
      ["pending", { status: "pending" }],
      ["warned", ready({ warnings: ["Refusé"] })],
      ["failed", { status: "failed", error: "Illisible" }],
      ["incomplete", ready(newer)],
    ];
    const exams = ranked.map(([id, state]) =>
      describeExam(scannedGroup(id, "", { is_complete: id !== "incomplete" }), state),
    );
    expect(takesOf([...exams].reverse(), "OD")).toEqual(exams);
  });

  test("only the central 4 mm count, by area", () => {
    expect(measuredShare(sampleMap(({ radius }) => (radius > 2.1 ? null : 43)))).toBe(1);
    expect(measuredShare(sampleMap(({ radius }) => (radius > 1 ? 43 : null)))).toBe(0.75);
  });

  test("an eye has one exam, and an exam one eye", () => {
    const [a, b] = [scannedGroup("a"), scannedGroup("b")];
    const both = togglePick([{ group: a, eye: "OG" }], { group: b, eye: "OD" });
    expect(both.map(({ eye }) => eye)).toEqual(["OD", "OG"]);
    expect(togglePick(both, { group: a, eye: "OD" })).toEqual([{ group: a, eye: "OD" }]);
    expect(togglePick(both, { group: a, eye: "OG" })).toEqual([{ group: b, eye: "OD" }]);
  });
});

describe("preview cache", () => {
  function openCache() {
    const asked: string[] = [];
    const answers: ((error?: string) => void)[] = [];
    const onIdle = vi.fn();
    const cache = new PreviewCache({
      load: ({ id }, thumbnail) => {
        asked.push(thumbnail ? id : `full ${id}`);
        return new Promise((resolve, reject) =>
          answers.push((error) => (error ? reject(error) : resolve(previewOf()))),
        );
      },
      onChange: () => {},
      onIdle,
    });
    const answer = async (...errors: (string | undefined)[]) => {
      for (const error of errors) {
        answers.shift()?.(error);
        await new Promise((resolve) => setTimeout(resolve));
      }
    };
    return { cache, asked, answer, onIdle };
  }
  const [a, b, c, d] = [..."abcd"].map((id) => scannedGroup(id));

  test("reads two at a time: full previews, then visible thumbnails, then the rest", async () => {
    const { cache, asked, answer, onIdle } = openCache();
    cache.track([a, b, c, d]);
    cache.showing(d);
    expect(cache.full(c)).toBe(cache.full(c));
    expect(asked).toEqual(["a", "b"]);
    await answer(undefined, "Illisible", undefined, undefined, undefined);
    expect(asked).toEqual(["a", "b", "full c", "d", "c"]);
    expect(cache.stateOf(b)).toEqual({ status: "failed", error: "Illisible" });
    expect(onIdle.mock.calls).toMatchObject([[{ read: 3, failed: 1 }]]);
  });

  test("a new scan reads again only what failed or changed", async () => {
    const { cache, asked, answer } = openCache();
    cache.track([a, b, c, d]);
    await answer(undefined, "Illisible", undefined, undefined);
    // d's file written again under its name.
    cache.track([{ ...a }, b, { ...c, files: [...c.files, "more"] }, { ...d, stamp: "1204:1767085200" }]);
    await answer(undefined, undefined, undefined);
    expect(asked.slice(4)).toEqual(["b", "c", "d"]);
    expect(cache.stateOf(b).status).toBe("ready");
  });
});
