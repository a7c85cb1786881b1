import { act, renderHook } from "@testing-library/react";
import { beforeAll, beforeEach, describe, expect, test, vi } from "vitest";
import { type ExamPick, groupPatients, type ScannedGroup } from "@/domain/topography";
import { previewOf, scannedGroup } from "@/domain/topography/test-exams";
import { intakeRulesReady } from "./rules-ready";
import { useNewCalculation } from "./useNewCalculation";

// The first file measured Kf 7.80 (43.27 D); its ortho-K follow-up, on screen, a cornea moulded by −3 D.
const moulded = (radius: number) => 337.5 / (337.5 / radius - 3);
const eye = (kFlat: number) => ({ side: "OD", sphere: -3, kFlat, kSteep: kFlat - 0.1, eccentricity: 0.5 });
const wearer = { id: "w1", lastName: "Martin", firstName: "Anne", birthDate: null };
const session = {
  selectedWearer: { wearer },
  selectedFile: { fileId: "fa1", eyes: [eye(moulded(7.8))] } as { fileId: string; eyes: object[] },
  fileLabel: () => "Suivi 1",
  // The follow-up's refraction, through the moulded cornea, is what is left of the myopia.
  loadEyesToTakeOver: vi.fn(async () => ({
    eyes: [{ ...eye(7.8), sphere: -0.25 }],
    corneaFrom: { fileId: "fa", eyes: [eye(7.8)] },
    topoOf: () => "fa",
  })),
  openLocalCalc: vi.fn(),
  setLocalCalc: vi.fn(),
  openWearerDetails: vi.fn(),
};
const signedOut = vi.hoisted(() => ({ react: () => {} }));
const fullPreview = vi.hoisted(() => vi.fn());

vi.mock("@/features/session", () => ({ useWearerSession: () => session }));
vi.mock("@/features/account", () => ({
  loadFitterPreferences: async () => ({}),
  useOnSignOut: (react: () => void) => {
    signedOut.react = react;
  },
}));
const scan = vi.hoisted(() => ({
  groups: [] as ScannedGroup[],
  /** What the cache finds of the exams' names. */
  namesakes: async (): Promise<object[]> => [],
}));
const patientsOf = (groups: readonly ScannedGroup[]) =>
  groupPatients(groups, { stateOf: () => ({ status: "pending" }) });
vi.mock("@/features/import", () => ({
  useImportState: () => ({
    patients: patientsOf(scan.groups),
    importable: new Set(scan.groups.map(({ id }) => id)),
    readPatients: async () => patientsOf(scan.groups),
    uploadResults: new Map(),
    previews: { full: fullPreview },
  }),
  useSources: () => ({ rescanAll: async () => scan.groups }),
  namesakesOf: () => scan.namesakes(),
}));
const toasts = vi.hoisted(() => [] as string[]);
vi.mock("@/ui/Toasts", () => ({
  useNotify: () => (kind: string, title: string, detail?: string) =>
    toasts.push(`${kind}: ${title} | ${detail}`),
}));

// The dialog that asks for one is drawn once they are there.
beforeAll(() => intakeRulesReady());
beforeEach(() => {
  fullPreview.mockImplementation(async () => previewOf({ kFlat: 7.9 }));
});

test("a new calculation on an ortho-K follow-up fills its forms with the untreated eye's measures", async () => {
  const { result } = renderHook(useNewCalculation);
  await act(() => result.current.openNewCalcModal());
  expect(session.loadEyesToTakeOver).toHaveBeenCalledWith("fa1");
  expect(result.current.newCalcModal).toMatchObject({
    source: { fileId: "fa1", label: "Suivi 1", corneaLabel: "Suivi 1" },
    od: { sphere: "-3" },
    kerato: { OD: { kFlat: 7.8, eccentricity: 0.5 } },
  });
});

// Exams named DHAY are proposed to Zoé D'Haÿ by the letters of her name, unless they bear another wearer's name.
test.each<[string, () => Promise<object[]>, string[]]>([
  ["no other wearer bears", async () => [], ["a"]],
  ["Zoé Dhay bears", async () => [{ id: "w9", lastName: "Dhay", firstName: "Zoé", birthDate: null }], []],
  ["the cache cannot tell who bears", () => Promise.reject("Cache illisible"), []],
])("a new calculation proposes the exams of DHAY Zoé when %s their name", async (_, namesakes, picked) => {
  Object.assign(scan, { groups: [scannedGroup("a", "DHAY zoe")], namesakes });
  const { result } = renderHook(useNewCalculation);
  await act(() =>
    result.current.openNewCalcModal({ ...wearer, id: "w5", lastName: "D'Haÿ", firstName: "Zoé" }),
  );
  Object.assign(scan, { groups: [] });
  expect(result.current.newCalcModal?.selectedTopos.map(({ group }) => group.id)).toEqual(picked);
});

// The fitter goes elsewhere while the series' first file is read for the untreated cornea.
test.each([
  ["another wearer", { wearer: { ...wearer, id: "w2", lastName: "Roux" } }, "fb1"],
  ["another file of the wearer", { wearer }, "fa"],
])(
  "a new calculation asked on a file left for %s before its measures are read opens no dialog",
  async (_, shown, fileId) => {
    const untreated = session.loadEyesToTakeOver();
    let read = () => {};
    session.loadEyesToTakeOver.mockReturnValueOnce(
      new Promise((resolve) => (read = () => resolve(untreated))),
    );
    const { result } = renderHook(useNewCalculation);
    const asking = act(() => result.current.openNewCalcModal());
    const asked = { selectedWearer: session.selectedWearer, selectedFile: session.selectedFile };
    Object.assign(session, { selectedWearer: shown, selectedFile: { fileId, eyes: [] } });
    read();
    await asking;
    Object.assign(session, asked);
    expect(result.current.newCalcModal).toBeNull();
  },
);

test("a new calculation asked on a wearer without a file opens no dialog once another wearer is open", async () => {
  const asked = { selectedWearer: session.selectedWearer, selectedFile: session.selectedFile };
  Object.assign(session, { selectedFile: null });
  const { result } = renderHook(useNewCalculation);
  const asking = act(() => result.current.openNewCalcModal());
  Object.assign(session, { selectedWearer: { wearer: { ...wearer, id: "w2", lastName: "Roux" } } });
  await asking;
  Object.assign(session, asked);
  expect(result.current.newCalcModal).toBeNull();
});

test("a new calculation whose file cannot be read once another wearer is open says whose it was", async () => {
  let refuse = (_reason: string) => {};
  session.loadEyesToTakeOver.mockReturnValueOnce(new Promise((_, reject) => (refuse = reject)));
  toasts.length = 0;
  const { result } = renderHook(useNewCalculation);
  const asking = act(() => result.current.openNewCalcModal());
  const asked = { selectedWearer: session.selectedWearer };
  Object.assign(session, { selectedWearer: { wearer: { ...wearer, id: "w2", lastName: "Roux" } } });
  refuse("Le premier dossier de la série n'a pas pu être lu.");
  await asking;
  Object.assign(session, asked);
  expect(toasts).toEqual([
    "error: Calcul illisible | Porteur : Martin Anne\nLe premier dossier de la série n'a pas pu être lu.",
  ]);
});

// The page opens another file by itself when the wearer's latest one, read meanwhile, is another than the one
// shown at once: the calculation still starts from the file whose measures filled the dialog.
describe("a new calculation, once the page shows another file", () => {
  const withLens = (fileId: string, type: string) => ({ fileId, eyes: [{ ...eye(7.8), lens: { type } }] });
  beforeEach(() => {
    session.selectedFile = withLens("fa1", "lens:type:orthok");
  });

  async function continuedOnAnother(picks: ExamPick[]) {
    const { result } = renderHook(useNewCalculation);
    await act(() => result.current.openNewCalcModal(wearer, picks));
    session.selectedFile = withLens("fa2", "lens:type:soft");
    await act(() => result.current.continueNewCalc());
  }

  test("takes the measures of the dialog's file", async () => {
    await continuedOnAnother([]);
    expect(session.openLocalCalc).toHaveBeenCalledWith(
      expect.objectContaining({ fresh: true, sourceId: "fa1" }),
    );
  });

  test("with an exam of the other eye, takes this eye's keratometry from the dialog's file, as it says", async () => {
    await continuedOnAnother([{ group: scannedGroup("g", "MARTIN anne"), eye: "OG" }]);
    expect(session.setLocalCalc).toHaveBeenLastCalledWith(
      expect.objectContaining({
        sourceFileId: "fa1",
        sourceLabel: "Topographies lues sur ce poste, kératométrie du Suivi 1 (OD)",
        initial: expect.objectContaining({
          OD: expect.objectContaining({ measures: expect.objectContaining({ kFlat: 7.8 }) }),
        }),
      }),
    );
  });

  test("with an exam, calculates the family of the lens worn in the dialog's file", async () => {
    await continuedOnAnother([{ group: scannedGroup("g", "MARTIN anne"), eye: "OD" }]);
    expect(session.setLocalCalc).toHaveBeenCalledWith(
      expect.objectContaining({
        initial: { OD: expect.objectContaining({ family: "orthok" }), OG: expect.anything() },
      }),
    );
  });
});

test("a new calculation whose exam is read after the fitter signed out opens neither the wearer nor the window", async () => {
  let read = () => {};
  fullPreview.mockReturnValueOnce(
    new Promise((resolve) => (read = () => resolve(previewOf({ kFlat: 7.9 })))),
  );
  session.setLocalCalc.mockClear();
  const { result } = renderHook(useNewCalculation);
  await act(() =>
    result.current.openNewCalcModal(wearer, [{ group: scannedGroup("g", "MARTIN anne"), eye: "OD" }]),
  );
  const continuing = act(() => result.current.continueNewCalc());
  const asked = session.selectedWearer;
  // Signing out closes the wearer's page.
  Object.assign(session, { selectedWearer: null });
  act(() => signedOut.react());
  read();
  await continuing;
  Object.assign(session, { selectedWearer: asked });
  expect(session.openWearerDetails).not.toHaveBeenCalled();
  expect(session.setLocalCalc).not.toHaveBeenCalled();
  expect(result.current.newCalcModal).toBeNull();
});
