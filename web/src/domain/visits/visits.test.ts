import { describe, expect, it } from "vitest";
import {
  automaticControlName,
  buildVisitTree,
  fileLabels,
  flattenVisits,
  instantOfDay,
  type LocalFileSummary,
  type LocalKind,
  latestPastDay,
  localFileEyes,
  newLocalId,
  nightsSince,
  noteTargetOf,
  storedCalcEye,
  takesTopography,
  visitDateTexts,
  type WearerFiles,
  wearDuration,
} from ".";

const local = (
  name: string,
  kind: LocalKind | null,
  sourceFileId: string | null,
  day: string,
): LocalFileSummary => ({
  id: `local_${name}`,
  kind,
  sourceFileId,
  createdAt: day.includes("T") ? `2024-${day}Z` : `2024-${day}T11:00:00Z`,
  motif: null,
});

const HISTORY: WearerFiles = {
  files: [
    { id: "B", createdAt: "2024-06-01T10:00:00Z" },
    { id: "A", createdAt: "2024-01-10T10:00:00Z", lastFollowUp: 1 },
    { id: "A1", createdAt: "2024-02-01T10:00:00Z", lastFollowUp: 1, followUpOf: "A" },
  ],
  localFiles: [
    local("orphan", "control", "gone", "09-01"),
    local("ofCalc", null, "local_calc", "08-02"),
    local("calc", "calcul", "B", "08-01"),
    local("renewal", "renewal", "A1", "04-01"),
    local("second", "optimisation", "A", "03-03T15:30:00"),
    local("first", "control", "A", "03-03T13:05:00"),
  ],
};

const outline = (files: WearerFiles) =>
  buildVisitTree(files).map((family) => flattenVisits([family]).map(({ label }) => label));

describe("the visit tree", () => {
  it("gathers follow-ups under their first file, and leaves calculations on their own", () => {
    expect(outline(HISTORY)).toEqual([
      ["Dossier 1", "Suivi Orvane 1", "Contrôle 1", "Contrôle 2 · optimisation", "Renouvellement"],
      ["Dossier 2"],
      ["Calcul local", "Contrôle 1"],
      ["Contrôle"],
    ]);
  });

  it("shows the names of first files and controls only, without renumbering the others", () => {
    const names = { A: " Nuit ", A1: "ignored", local_first: "Première nuit", B: "  " };
    expect(outline({ ...HISTORY, names }).slice(0, 2)).toEqual([
      ["Nuit", "Suivi Orvane 1", "Première nuit", "Contrôle 2 · optimisation", "Renouvellement"],
      ["Dossier 2"],
    ]);
  });

  it("ends on files that are each other's source", () => {
    const localFiles = [local("a", "control", "local_b", "01-01"), local("b", "control", "local_a", "01-02")];
    expect(outline({ files: [], localFiles }).flat()).toHaveLength(2);
    // In a loop of three, each file's climb ends elsewhere in the loop: the loop is still one family.
    const three = [
      local("a", "control", "local_c", "01-01"),
      localFiles[1],
      local("c", "control", "local_b", "01-03"),
    ];
    expect(outline({ files: [], localFiles: three })).toEqual([["Contrôle", "Contrôle 1", "Contrôle 2"]]);
  });

  it("keeps every control of a long line of controls, each made from the one before", () => {
    const day = (n: number) =>
      `${String(1 + Math.floor(n / 28)).padStart(2, "0")}-${String(1 + (n % 28)).padStart(2, "0")}`;
    const controls = Array.from({ length: 30 }, (_, n) =>
      local(`c${n}`, "control", n === 0 ? "A" : `local_c${n - 1}`, day(n)),
    );
    const [family] = outline({
      files: [{ id: "A", createdAt: "2023-12-01T10:00:00Z" }],
      localFiles: controls,
    });
    expect(family).toHaveLength(31);
    expect(family.at(-1)).toBe("Contrôle 30");
  });

  it("names each file for a sentence", () => {
    expect(Object.fromEntries(fileLabels({ ...HISTORY, names: { A: "Nuit" } }))).toMatchObject({
      A1: "Nuit · Suivi 1",
      B: "Dossier 2",
      local_first: "Contrôle 1 du 3 mars",
      local_calc: "Calcul local du 1 août",
      local_orphan: "Contrôle du 1 septembre",
    });
  });

  it("gives a first file one name in the tree and in sentences, after a follow-up whose first file is gone", () => {
    // The follow-up stands as its own root, but is no first file: A is the wearer's first file, then B.
    const files = [
      { id: "F3", createdAt: "2023-11-01T10:00:00Z", lastFollowUp: 3, followUpOf: "gone" },
      ...HISTORY.files,
    ];
    const wearer = { files, localFiles: [] };
    const roots = buildVisitTree(wearer).map(({ root }) => [root.id, root.label]);
    expect(roots).toEqual([
      ["F3", "Suivi 3"],
      ["A", "Dossier 1"],
      ["B", "Dossier 2"],
    ]);
    expect(roots.map(([id]) => fileLabels(wearer).get(id))).toEqual(["Suivi 3", "Dossier 1", "Dossier 2"]);
  });

  // A follow-up given as following another, and a follow-up of a follow-up whose first file is gone.
  const CHAIN = [
    { id: "A", createdAt: "2024-01-10T10:00:00Z", lastFollowUp: 2 },
    { id: "A1", createdAt: "2024-02-01T10:00:00Z", lastFollowUp: 1, followUpOf: "A" },
    { id: "A2", createdAt: "2024-03-01T10:00:00Z", lastFollowUp: 2, followUpOf: "A1" },
    { id: "G1", createdAt: "2023-05-01T10:00:00Z", lastFollowUp: 1, followUpOf: "gone" },
    { id: "G2", createdAt: "2023-06-01T10:00:00Z", lastFollowUp: 2, followUpOf: "G1" },
    { id: "B", createdAt: "2024-06-01T10:00:00Z" },
  ];
  it.each([[[0, 1, 2, 3, 4, 5]], [[5, 4, 3, 2, 1, 0]], [[2, 4, 1, 5, 0, 3]]])(
    "names each file once, whatever the order its files come in (%j)",
    (order) => {
      const wearer = { files: order.map((at) => CHAIN[at]), localFiles: [] };
      expect(Object.fromEntries(fileLabels(wearer))).toEqual({
        A: "Dossier 1",
        A1: "Dossier 1 · Suivi 1",
        A2: "Dossier 1 · Suivi 1 · Suivi 2",
        G1: "Suivi 1",
        G2: "Suivi 1 · Suivi 2",
        B: "Dossier 2",
      });
      expect(outline(wearer)).toEqual([
        ["Suivi 1", "Suivi Orvane 2"],
        ["Dossier 1", "Suivi Orvane 1", "Suivi Orvane 2"],
        ["Dossier 2"],
      ]);
    },
  );

  it("tells the visits of one day apart by their local time", () => {
    const dates = visitDateTexts(flattenVisits(buildVisitTree(HISTORY)));
    expect([dates.get("local_first"), dates.get("A1")]).toEqual(["3 mars 14:05", "1 févr."]);
  });

  // Family A holds two controls of 3 March, made at 14:05 and 16:30; a control dated another day than today is
  // stored at noon of that day.
  it.each([
    ["2024-03-02", undefined, "Contrôle 1"],
    ["2024-03-03", undefined, "Contrôle 1"],
    ["2024-03-04", undefined, "Contrôle 3"],
    ["2024-05-01", "local_first", "Contrôle 2"],
    ["2024-03-03", "local_first", "Contrôle 1"],
  ])(
    "proposes for a control dated %s (%s) the title that the tree then gives it: %s",
    (day, redated, title) => {
      const [family] = buildVisitTree(HISTORY);
      const proposed = automaticControlName(family, day, redated);
      const stored = HISTORY.localFiles.find(({ id }) => id === redated);
      const dated = {
        ...(stored ?? local("new", "control", "A", "01-01")),
        createdAt: stored && day === "2024-03-03" ? stored.createdAt : instantOfDay(day),
      };
      const others = HISTORY.localFiles.filter((file) => file !== stored);
      const [after] = buildVisitTree({ ...HISTORY, localFiles: [...others, dated] });
      expect([proposed, after.children.find(({ id }) => id === dated.id)?.label]).toEqual([title, title]);
    },
  );
});

describe("dates", () => {
  it.each([
    ["2026-12-29", "2026-12-30T09:00:00Z", 1],
    ["2026-12-30", "2026-12-30T17:00:00Z", 0],
    ["2026-01-01", "2026-12-30T09:00:00Z", 363],
    ["2026-12-31", "2026-12-30T09:00:00Z", 0],
    [undefined, "2026-12-30T09:00:00Z", null],
  ])(
    "lenses first fitted on %s have been worn, at a visit of %s, at most %s nights",
    (fittedOn, at, nights) => {
      expect(nightsSince(fittedOn, at)).toBe(nights);
    },
  );

  it.each([
    ["2023-01-31", "2023-01-30", null],
    ["2023-01-31", "2023-01-31T22:30:00Z", "jour de la pose"],
    ["2023-01-31", "2023-01-31T23:30:00Z", "1 jour"],
    ["2023-01-31", "2023-03-01", "29 jours"],
    ["2023-01-15", "2023-02-20", "1 mois et 5 jours"],
    ["2023-01-31", "2023-03-05", "1 mois et 5 jours"],
    ["2023-03-15", "2023-04-15", "1 mois"],
    ["2022-03-15", "2023-03-14", "11 mois et 27 jours"],
    ["2022-01-01", "2023-04-20", "1 an et 3 mois"],
    ["2022-01-01", "2024-01-01", "2 ans"],
  ])("wear from %s to %s is %s", (fittedOn, at, text) => expect(wearDuration(fittedOn, at)).toBe(text));

  it("stores today as now and another day as its local noon, and never suggests a day to come", () => {
    const now = new Date("2024-07-09T22:30:00.000Z");
    expect(instantOfDay("2024-07-10", now)).toBe("2024-07-09T22:30:00.000Z");
    expect(instantOfDay("2024-07-09", now)).toBe("2024-07-09T10:00:00.000Z");
    expect(latestPastDay(["2024-07-01T09:00:00", null, "2024-07-11", "2024-07-04"], now)).toBe("2024-07-04");
  });
});

describe("where things come from", () => {
  it("sends a note up to the platform file, when there is one", () => {
    const targets = ["local_ofCalc", "local_orphan", "A1"].map((id) => noteTargetOf(HISTORY, id));
    expect(targets).toEqual(["B", "local_orphan", "A1"]);
  });

  it("makes a control the source of the lenses that it changed, and of those only", () => {
    const optimisation = { OG: { before: { type: "", model: "", parameters: [] } } };
    const data = { eyes: [], lensSources: { OD: "A1", OG: "A1" }, topoSources: { OG: "B" }, optimisation };
    const { lensOf, topoOf } = localFileEyes(HISTORY, "local_second", {
      kind: "optimisation",
      createdAt: "",
      data,
    });
    expect([lensOf("OD"), lensOf("OG"), topoOf("OD"), topoOf("OG")]).toEqual([
      "A1",
      "local_second",
      "A",
      "B",
    ]);
  });

  it.each([
    ["saved without it, whose lens was made with it", false, 1, true],
    ["saved with it, whose lens was set back without it", true, 0, false],
    ["saved with it, whose lens does not say", true, null, true],
  ])("opens a calculation %s as its lens has it", (_, saved, control, ticked) => {
    const lens = {
      type: "lens:type:orthok",
      model: "lens:orthok:vmxm",
      parameters: control === null ? [] : [{ name: "lens:param:favor_myopia_control", value: control }],
    };
    const measures = { kFlat: 7.8, kSteep: 7.7, myopiaControl: saved };
    const document = {
      eyes: [{ side: "OD" as const, lens }],
      calc: { at: "", eyes: { OD: { measures, model: lens.model } } },
    };
    expect(storedCalcEye(document, "OD").measures).toMatchObject({ kFlat: 7.8, myopiaControl: ticked });
    // Nor is it lost when the calculation was never saved with this window.
    expect(storedCalcEye({ eyes: document.eyes }, "OD").measures?.myopiaControl).toBe(
      control === null ? false : ticked,
    );
  });

  // B stands alone, A has the follow-up A1; C is a platform file that the wearer's list does not hold.
  it.each([
    ["a platform file without follow-ups takes one", "B", {}, true, true],
    ["it takes none signed out", "B", {}, false, false],
    ["an eye that has one takes no other", "B", { hasTopography: true }, true, false],
    ["an eye that could not be read takes none", "B", { unavailable: true }, true, false],
    ["a file that has follow-ups takes none", "A", {}, true, false],
    ["a follow-up takes none", "A1", {}, true, false],
    ["a file that the wearer's list does not hold takes none", "C", {}, true, false],
    ["a local calculation takes one, signed out too", "local_calc", {}, false, true],
    ["a local control takes none", "local_first", {}, true, false],
  ])("topography added to a file's eye: %s", (_, id, eye, signedIn, takes) => {
    expect(takesTopography(HISTORY, id, { side: "OD", ...eye }, signedIn)).toBe(takes);
  });

  it("gives two files of one millisecond different ids", () => {
    expect(newLocalId([{ id: "local_5" }, { id: "local_6" }], 5)).toBe("local_7");
  });
});
