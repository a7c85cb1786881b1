import { act, render, renderHook, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { type ReactNode, useState } from "react";
import { describe, expect, test, vi } from "vitest";
import { NavigationProvider } from "@/core/navigation";
import { installFakeCore } from "@/core/testing";
import type { Side } from "@/domain/side";
import { type ExamPick, proposePicks, type ScannedGroup } from "@/domain/topography";
import { reshaping, sampleMap } from "@/domain/topography/test-corneas";
import { previewOf, scannedGroup } from "@/domain/topography/test-exams";
import { AuthProvider } from "@/features/account";
import { ToastCentre } from "@/ui/Toasts";
import { DifferenceDialog, ExamPicker, ImportProvider, SourcesProvider, useImportState, useSources } from ".";
import { TopographiesPage } from "./TopographiesPage";

const LEA = { lastName: "Martin", firstName: "Léa" };

const found = (...groups: ScannedGroup[]) => ({ success: true, groups });

function openCore(groups: ScannedGroup[], handlers: Parameters<typeof installFakeCore>[0] = {}) {
  return installFakeCore({
    get_scan_paths: () => ["/exports"],
    scan_folder: () => found(...groups),
    preview_topography: () => previewOf(),
    get_topographer_preferences: () => ({ all: [], selected: [] }),
    search_wearers: () => ({ success: true, wearers: [LEA] }),
    log_event: () => null,
    orvane_auth_status: () => ({ authenticated: false }),
    auto_login_saved: () => ({ success: false }),
    ...handlers,
  });
}

function wrapper({ children }: { children: ReactNode }) {
  return (
    <ToastCentre>
      <NavigationProvider>
        <AuthProvider>
          <SourcesProvider>
            <ImportProvider>{children}</ImportProvider>
          </SourcesProvider>
        </AuthProvider>
      </NavigationProvider>
    </ToastCentre>
  );
}

async function scanned() {
  const { result } = renderHook(() => ({ ...useSources(), ...useImportState() }), { wrapper });
  await waitFor(() => expect(result.current.folderResults.size).toBeGreaterThan(0));
  return result;
}

describe("sources", () => {
  test("folders merge in order, and a slow scan does not overwrite a newer one", async () => {
    let scan: (path: unknown) => unknown = (path) =>
      path === "/a"
        ? found(scannedGroup("x", "FIRST Copy"))
        : found(scannedGroup("x", "SECOND Copy"), scannedGroup("y"));
    openCore([], { get_scan_paths: () => ["/a", "/b"], scan_folder: ({ path }) => scan(path) });
    const state = await scanned();
    expect(state.current.groups.map((group) => group.patient_info?.last_name)).toEqual(["FIRST", undefined]);

    const late: ((result: unknown) => void)[] = [];
    scan = () => new Promise((resolve) => late.push(resolve));
    const slow = state.current.rescanAll();
    await waitFor(() => expect(state.current.scanning).toBe(true));
    scan = () => found(scannedGroup("new"));
    await act(state.current.rescanAll);
    for (const answer of late) answer(found(scannedGroup("old")));
    await act(() => slow);
    expect(state.current.groups).toMatchObject([{ id: "new" }]);
  });

  test("a topographer choice that cannot be saved is taken back", async () => {
    openCore([scannedGroup("a")], { set_topographer_preferences: () => Promise.reject("Disque plein") });
    const state = await scanned();
    await act(() => state.current.toggleTopographer("atlas"));
    expect(state.current).toMatchObject({ selectedTopographers: [], pendingCount: 1 });
    expect(screen.getByText("Disque plein")).toBeInTheDocument();
  });
});

describe("import state", () => {
  test("a result ends the wait, and goes with its exam", async () => {
    const groups = [scannedGroup("a"), scannedGroup("b"), scannedGroup("c", "", { is_complete: false })];
    const [a, b] = groups;
    openCore(groups);
    const state = await scanned();
    act(() => state.current.recordResult([a], { success: true, message: "Importé" }));
    act(() => state.current.recordResult([b], { success: false, message: "Refusé" }));
    expect(state.current).toMatchObject({ pendingCount: 0, importable: new Set(["b"]) });

    groups.shift();
    await act(state.current.rescanAll);
    groups.push(a);
    await act(state.current.rescanAll);
    expect(state.current.pendingCount).toBe(1);
  });

  test("a result stays with its exam's files, not with the id that another folder's exam takes once it is archived", async () => {
    // Exports of one name in two folders: the first listed has the name for its id, the other its folder's too.
    const exam = (id: string, folder: string) =>
      scannedGroup(id, "", { topographer: "vx650", files: [`/exports/${folder}/RightTopo_Meas.txt`] });
    const groups = [exam("vx650_RightTopo_Meas.txt", "A"), exam("vx650_B_RightTopo_Meas.txt", "B")];
    openCore(groups);
    const state = await scanned();
    act(() => state.current.recordResult([groups[0]], { success: true, message: "Importé" }));
    expect(state.current.importable).toEqual(new Set(["vx650_B_RightTopo_Meas.txt"]));

    groups.splice(0, 2, exam("vx650_RightTopo_Meas.txt", "B"));
    await act(state.current.rescanAll);
    expect(state.current).toMatchObject({
      pendingCount: 1,
      importable: new Set(["vx650_RightTopo_Meas.txt"]),
    });
    expect(state.current.uploadResults.size).toBe(0);
  });

  test("an exam exported a moment ago is proposed ahead of an older one", async () => {
    const groups = [scannedGroup("2024", "MARTIN Léa")];
    openCore(groups, {
      preview_topography: ({ files }) => previewOf({ captureDate: `${String(files).match(/\d+/)}-03-07` }),
    });
    const state = await scanned();
    groups.push(scannedGroup("2025", "MARTIN Léa"));
    const patients = await act(async () => state.current.readPatients(await state.current.rescanAll(), LEA));
    expect(proposePicks(patients, LEA, new Set(["2024", "2025"]))).toMatchObject([{ group: { id: "2025" } }]);
  });

  test("another exam's keratometry is shown, and never handed over", async () => {
    const group = scannedGroup("a");
    openCore([group], {
      preview_topography: () => previewOf({ warnings: ["XREF.dat commence par un autre examen (7)"] }),
    });
    const state = await scanned();
    expect(await state.current.previews.full(group)).toMatchObject({ kFlat: null, kSteep: null });
    await waitFor(() => expect(state.current.previews.stateOf(group).preview?.kFlat).toBe(7.9));
  });
});

test("a patient's best takes are imported unless the fitter picks others", async () => {
  const exam = (id: string, eye: string) => scannedGroup(id, "MARTIN Léa", { eye, topographer_name: id });
  openCore([exam("best", "od"), exam("second", "od"), exam("left", "og")]);
  const importPicks = vi.fn();
  render(<TopographiesPage importPicks={importPicks} />, { wrapper });
  await screen.findByText("07/03/2025");
  await userEvent.click(await screen.findByText("Porteur connu"));

  await userEvent.click(screen.getByRole("button", { name: "Importer" }));
  await userEvent.click(screen.getByRole("button", { name: /Choisir pour OD : second/ }));
  await userEvent.click(screen.getByRole("button", { name: "Importer" }));
  const imported = importPicks.mock.calls.map(([, picks]) => picks.map(({ group }: ExamPick) => group.id));
  expect(imported).toEqual([
    ["best", "left"],
    ["second", "left"],
  ]);

  await userEvent.keyboard("{Escape}");
  expect(screen.getByRole("heading", { name: "Topographies" })).toBeInTheDocument();
});

// The cache is read by account: the wearer that an earlier search found may be no wearer of the fitter now in.
test("a patient is told a known wearer of the fitter signed in now", async () => {
  let signIn = (_reply: unknown) => {};
  const cache = { wearers: [LEA] };
  openCore([scannedGroup("a", "MARTIN Léa")], {
    auto_login_saved: () => new Promise((resolve) => (signIn = resolve)),
    search_wearers: () => ({ success: true, wearers: cache.wearers }),
  });
  render(<TopographiesPage importPicks={vi.fn()} />, { wrapper });
  await screen.findByText("Porteur connu");
  cache.wearers = [];
  await act(async () => signIn({ success: true, username: "autre@cabinet.fr" }));
  await waitFor(() => expect(screen.queryByText("Porteur connu")).toBeNull());
});

test("the picker offers the wearer's exams, and another patient's behind a search and a notice", async () => {
  openCore([
    scannedGroup("own", "MARTIN Léa"),
    scannedGroup("other", "DURAND Paul", { eye: "unknown", topographer_name: "Atlas" }),
  ]);
  function Choosing() {
    const [selected, setSelected] = useState<ExamPick[]>([]);
    return <ExamPicker {...useImportState()} wearer={LEA} selected={selected} onChange={setSelected} />;
  }
  render(<Choosing />, { wrapper });
  const own = within(await screen.findByRole("region", { name: "MARTIN Léa" })).getByRole("button", {
    name: /Choisi. pour/,
  });
  await userEvent.click(own);
  expect(screen.queryByText("DURAND Paul")).toBeNull();

  await userEvent.type(screen.getByRole("searchbox"), "dur");
  await userEvent.click(screen.getByText("DURAND Paul"));
  expect(screen.getAllByRole("button", { name: /Choisi. pour O. : Atlas/ })).toHaveLength(2);
  await userEvent.click(screen.getByRole("button", { name: /Choisir pour OD : Atlas/ }));
  await userEvent.clear(screen.getByRole("searchbox"));
  expect(own).toHaveAttribute("aria-pressed", "false");
  expect(screen.getByText(/Topographie d'un autre patient \(DURAND Paul\)/)).toBeInTheDocument();
});

test("the picker lists an exam without a birth date under its name, marked, beside the dated namesake's", async () => {
  openCore([
    scannedGroup("father-2024", "MARTIN Jean", { born: "1961-04-02" }),
    scannedGroup("son-today", "MARTIN Jean"),
  ]);
  const father = { lastName: "Martin", firstName: "Jean", birthDate: "1961-04-02" };
  function Choosing() {
    return <ExamPicker {...useImportState()} wearer={father} selected={[]} onChange={() => {}} />;
  }
  render(<Choosing />, { wrapper });
  const sections = await screen.findAllByRole("region", { name: "MARTIN Jean" });
  expect(sections.map((section) => within(section).getByRole("heading").textContent).sort()).toEqual([
    "MARTIN Jean Date de naissance inconnue",
    "MARTIN Jean Né(e) le 02/04/1961",
  ]);
});

test("the differential starts from the first file that has a topography of the eye", async () => {
  const flattening: Record<string, number> = { "b OG": 0, "c OG": -1, "d OG": -3, "a OD": 0 };
  async function loadTopography(id: string, side: Side) {
    const effect = flattening[`${id} ${side}`];
    if (id === "d" && side === "OD") throw "Hors connexion";
    if (effect === undefined) return null;
    return { points: sampleMap(({ radius }) => 43 + reshaping(radius, effect, 2.5), { meridians: 16 }) };
  }
  const files = [..."abcd"].map((id) => ({ id, label: id }));
  render(<DifferenceDialog wearerName="" files={files} loadTopography={loadTopography} onClose={() => {}} />);
  expect(await screen.findByText("−2,98 D")).toBeInTheDocument();
  await userEvent.selectOptions(screen.getByLabelText("Référence"), "c");
  expect(screen.getByText("−1,99 D")).toBeInTheDocument();
  await userEvent.click(screen.getByRole("radio", { name: "OD" }));
  expect(screen.getByText(/il faut une topographie sur les deux dossiers/)).toBeInTheDocument();
  expect(screen.getByText("Lecture impossible : d")).toBeInTheDocument();
});
