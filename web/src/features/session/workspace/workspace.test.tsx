import { act, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { lastAttachments } from "@/core/commands/attachments";
import { orvane_login } from "@/core/commands/auth";
import { installFakeCore } from "@/core/testing";
import { useTrackedStore } from "@/core/tracked-store";
import { cornea_from_points } from "@/domain/fluorescein";
import { readControlEntry } from "@/domain/follow-up";
import type { JsonObject } from "@/domain/json";
import { catalogue, compute_first_lens, normalise_measures, PARAM, parameterValue } from "@/domain/lens";
import { orderBlock } from "@/domain/orders";
import { cornealSag } from "@/domain/scleral";
import type { ExamPick } from "@/domain/topography";
import { sampleMap } from "@/domain/topography/test-corneas";
import { type EyeRecord, type FittedLens, UNLISTED_FILE } from "@/domain/visits";
import { MYOPIC_VMXM } from "@/domain/visits/test-lenses";
import { ValueCell } from "@/ui/ValueCell";
import { createSessionStore } from "../session-store";
import { type BoundOperations, bindOperations, sessionOperationsReady } from "./bound-operations";
import { type FollowupKind, RENEWAL_CONTROL_MOTIF } from "./followups";
import { createLocalFile } from "./local-files";
import { loadWearerNotes } from "./notes";
import { keepParkedFor, keepParkedWearers } from "./parked-storage";
import { FILES_KEPT, withFileDetails } from "./state";
import { storeTopography } from "./topographies";
import { type Surroundings, Workspace } from "./workspace";

const [ANNE, BRUNO] = ["a", "b"].map((id) => ({ id, firstName: id, lastName: id }));
const LENS = {
  type: "lens:type:rigid",
  model: "lens:rigid:other",
  parameters: [{ name: PARAM.sphere, value: -2 }],
};
const EYES = [{ side: "OD", sphere: -2, lens: LENS }];
const PHOTO = { id: "p1", side: "OD", filename: "p1.jpg", filePath: "/album/p1.jpg", followupId: null };
const overRefraction = (sphere: number) => ({ OD: readControlEntry({ overRef: { sphere } }) });

type Handler = (args: JsonObject) => unknown;
type Session = ReturnType<typeof bindOperations>;

beforeAll(() => sessionOperationsReady());

/** A session over a core that keeps local files in memory. Wearer "a" has the platform file "fa". */
function setUp(overrides: Record<string, Handler> = {}) {
  const rows = new Map<unknown, JsonObject>();
  const done = { success: true };
  const handlers: Record<string, Handler> = {
    get_wearer_details: ({ wearerId }) => ({
      ...done,
      files: [{ id: `f${wearerId}`, createdAt: "2024-01-01" }],
    }),
    get_file_details: ({ fileId }) => ({ ...done, fileId, eyes: EYES, notes: [] }),
    get_local_files: ({ wearerId }) => ({
      ...done,
      files: [...rows.values()].filter((row) => row.wearerId === wearerId),
    }),
    get_local_file: ({ id }) => ({ success: rows.has(id), file: rows.get(id) }),
    create_local_file: (row) => rows.set(row.id, row) && done,
    update_local_file: (row) => rows.set(row.id, { ...rows.get(row.id), ...row }) && done,
    delete_local_file: ({ id }) => ({ success: rows.delete(id) }),
    get_wearer_local_info: () => ({ ...done, info: { fittingDates: { fa: "2024-01-01" } } }),
    ...overrides,
  };
  const core = installFakeCore(handlers);
  const toasts: string[] = [];
  const surroundings: Partial<Surroundings> = {
    notify: (kind, title, detail) => toasts.push(`${kind}: ${title} | ${detail}`),
    withdrawToast() {},
    ask: async () => true,
    showWearerPage() {},
    loadCurrentLenses: async () => {},
    rescanAll: async () => [],
    exams: {
      patients: [],
      available: new Set(),
      readPatients: async () => [],
      previews: {
        full: async () => ({ kFlat: 43, points: [] }),
      } as unknown as Surroundings["exams"]["previews"],
    },
  };
  const workspace = new Workspace({ current: surroundings as Surroundings });
  const session = bindOperations(workspace);
  const setMeasure = (field: "sphere" | "cylinder" | "axis", value: number) =>
    session.editEyeValue("OD", { kind: "measure", field, value });
  const openId = () => workspace.state.currentFileId ?? "";
  async function openControl() {
    await session.openWearerDetails(ANNE);
    await session.nextControl("fa");
    toasts.length = 0;
    return openId();
  }
  return { workspace, session, core, handlers, rows, toasts, setMeasure, openId, openControl };
}

/** Answers the ask for exams with one of the right eye, from that instrument, naming the visit if asked. */
function pickExam(workspace: Workspace, topographer = "medmont", visitName = "") {
  const group = { id: "g", topographer, topographer_name: topographer } as ExamPick["group"];
  workspace.state.controlAsk?.answer({ motif: "", name: visitName, topos: [{ group, eye: "OD" }] });
}

beforeEach(() => void vi.useFakeTimers({ now: new Date("2024-05-10T10:00:00") }));
afterEach(() => void vi.useRealTimers());

describe("a wearer's local files", () => {
  // Dated by an earlier version, or edited by hand, on a day the visit dialog refuses: the visit is undated,
  // which the dialog asks for again, and it gives neither a wear duration, nor a letter's date, nor one sent.
  it("read a date their dialog refuses as none", async () => {
    const stored = (id: string, createdAt: string) => ({
      id,
      createdAt,
      kind: "control",
      sourceFileId: "fa",
      motif: null,
      wearerId: ANNE.id,
    });
    const { session, workspace } = setUp({
      get_local_files: () => ({
        success: true,
        files: [
          stored("local_1", "0202-05-01T12:00:00.000Z"),
          stored("local_2", "2024-06-01T12:00:00.000Z"),
          stored("local_3", "2024-02-30T12:00:00.000Z"),
          stored("local_4", "2024-05-10T08:00:00.000Z"),
          stored("local_5", "1900-01-01T12:00:00"),
        ],
      }),
    });
    await session.openWearerDetails(ANNE);
    expect(workspace.state.localFiles.map(({ createdAt }) => createdAt)).toEqual([
      "",
      "",
      "",
      "2024-05-10T08:00:00.000Z",
      "1900-01-01T12:00:00",
    ]);
  });
});

// Dated a year short of the wearer's birth, before the dialog compared it with the birth date.
it("reads a local visit dated before its wearer's birth as undated", async () => {
  const visit = (id: string, createdAt: string) => ({ id, createdAt, kind: "control", sourceFileId: "fa" });
  const { session, workspace } = setUp({
    get_local_files: () => ({
      success: true,
      files: [visit("local_1", "2014-03-12T12:00:00.000Z"), visit("local_2", "2015-03-12T12:00:00.000Z")],
    }),
  });
  await session.openWearerDetails({ ...ANNE, birthDate: "2015-03-12T00:00:00" });
  expect(workspace.state.localFiles.map(({ createdAt }) => createdAt)).toEqual([
    "",
    "2015-03-12T12:00:00.000Z",
  ]);
});

describe("opening a wearer", () => {
  // fa has no follow-up in the default wearer's list: its design may be changed, once that list says so.
  it.each([
    ["read", undefined, true],
    ["unreadable", { success: false, error: "Erreur connexion API" }, false],
  ])("offers a platform file's design once the wearer's list is %s", async (_case, reply, offered) => {
    const { session, workspace, handlers } = setUp();
    const { get_wearer_details } = handlers;
    let release = () => {};
    const held = new Promise<void>((resolve) => (release = resolve));
    handlers.get_wearer_details = async (args) => {
      await held;
      return reply ?? get_wearer_details(args);
    };
    const store = createSessionStore(workspace);
    const opening = session.openWearerDetails(ANNE, "fa");
    await vi.waitFor(() => expect(workspace.state.selectedFile?.fileId).toBe("fa"));
    expect(store.current().canChangeDesign).toBe(false);
    release();
    await opening;
    expect(store.current().canChangeDesign).toBe(offered);
  });

  // Opened from an order, a wearer comes with the name the order was written to.
  it.each([
    ["renamed since", { id: "a", lastName: "Martin", firstName: "Anne", birthDate: "1980-02-03" }, "Martin"],
    ["another wearer's answer", { id: "b", lastName: "Martin", firstName: "Anne" }, "a"],
  ])("shows the wearer by the name the platform gives them: %s", async (_case, wearer, lastName) => {
    const { session, workspace, handlers } = setUp();
    const { get_wearer_details } = handlers;
    handlers.get_wearer_details = (args) => ({ ...(get_wearer_details(args) as JsonObject), wearer });
    await session.openWearerDetails(ANNE, "fa");
    expect(workspace.state.selectedWearer?.wearer).toMatchObject({ id: "a", lastName });
    await vi.waitFor(() => expect(workspace.state.selectedFile?.fileId).toBe("fa"));
  });

  // Opened again from an order, a file read before shows at once while it is read again.
  it.each([
    ["is gone from the platform", "Dossier introuvable", undefined],
    ["cannot be read for now", "Erreur connexion", "fa"],
  ])("keeps a file read before that %s only while it may still be there", async (_case, error, kept) => {
    const { session, workspace, handlers, core } = setUp();
    await session.openWearerDetails(ANNE, "fa");
    await vi.waitFor(() => expect(workspace.state.selectedFile?.fileId).toBe("fa"));
    handlers.get_file_details = () => ({ success: false, error });
    await session.openWearerDetails(ANNE, "fa");
    await vi.waitFor(() => expect(core.argsOf("get_file_details")).toHaveLength(2));
    await vi.waitFor(() => {
      const { selectedFile, fileError, fileCache, currentFileId } = workspace.state;
      expect([currentFileId, selectedFile?.fileId, fileCache.has("fa"), fileError]).toEqual([
        "fa",
        kept,
        kept !== undefined,
        kept ? null : error,
      ]);
    });
  });

  // An eye the platform turned down will not come with the connection: the fitter is told so.
  it("says of each eye shown from the copy kept here whether Orvane was out of reach or refused it", async () => {
    const warning = "Œil OD : Orvane l'a refusé (erreur 403), données en cache affichées";
    const eyes = [
      { ...EYES[0], fromCache: true, refusedStatus: 403 },
      { side: "OG", sphere: -1, fromCache: true },
    ];
    const { session, workspace } = setUp({
      get_file_details: ({ fileId }) => ({ success: true, fileId, eyes, notes: [], warnings: [warning] }),
    });
    await session.openWearerDetails(ANNE, "fa");
    await vi.waitFor(() => expect(workspace.state.selectedFile?.fileId).toBe("fa"));
    expect(workspace.state.fileNotice).toEqual([
      warning,
      "Orvane injoignable : OG affiché depuis la copie locale.",
      "Orvane a refusé l'œil OD (erreur 403) : affiché depuis la copie locale.",
    ]);
  });

  it("brings a parked wearer back by the name the platform now gives them", async () => {
    const { workspace, session, handlers } = setUp();
    keepParkedWearers(workspace);
    await session.openWearerDetails(ANNE);
    session.minimizeCurrentWearer();
    const { get_wearer_details } = handlers;
    const renamed = { id: "a", lastName: "Martin", firstName: "Anne" };
    handlers.get_wearer_details = (args) => ({
      ...(get_wearer_details(args) as JsonObject),
      wearer: renamed,
    });
    const [parked] = workspace.state.minimized;
    await session.restoreSession(parked);
    expect(workspace.state.selectedWearer?.wearer).toMatchObject(renamed);
  });

  // Kept by an earlier run, or edited where it is stored: an entry may name a file that is not the wearer's,
  // and hold what is not a file at all.
  it("brings a stored parked wearer back on a file of theirs only", async () => {
    localStorage.setItem(
      "minimizedSessions",
      JSON.stringify([
        { wearer: ANNE, files: [null, 7, { id: "fa" }], fileId: "fb", since: 0 },
        { wearer: BRUNO, files: "fb", fileId: null, since: 0 },
      ]),
    );
    const { workspace, session } = setUp();
    keepParkedWearers(workspace);
    expect(workspace.state.minimized).toMatchObject([{ files: [{ id: "fa" }] }]);
    await session.restoreSession(workspace.state.minimized[0]);
    await vi.waitFor(() => expect(workspace.state.selectedFile?.fileId).toBe("fa"));
    expect(workspace.state.currentFileId).toBe("fa");

    // A local file of theirs is brought back as it was left.
    const own = await createLocalFile(workspace, "a", {
      kind: "control",
      data: { eyes: [{ side: "OD", sphere: -2 }] },
    });
    session.closeWearer();
    await session.restoreSession({ wearer: ANNE, files: [{ id: "fa" }], fileId: own, since: 0 });
    await vi.waitFor(() => expect(workspace.state.selectedFile?.fileId).toBe(own));
  });

  it("leaves a parked wearer's files in their entry while they are read again", async () => {
    const { workspace, session } = setUp();
    keepParkedWearers(workspace);
    await session.openWearerDetails(ANNE);
    session.minimizeCurrentWearer();
    void session.openWearerDetails(ANNE);
    session.closeWearer();
    expect(workspace.state.minimized).toMatchObject([{ files: [{ id: "fa" }], fileId: "fa" }]);
  });

  it("shows the wearers that a fitter set aside, in a run not ended by signing out, to that fitter alone", async () => {
    const { workspace, session } = setUp();
    keepParkedWearers(workspace);
    keepParkedFor(workspace, "Lea");
    await session.openWearerDetails(ANNE);
    session.minimizeCurrentWearer();

    const next = (user: string) => {
      const { workspace: nextRun } = setUp();
      keepParkedWearers(nextRun);
      keepParkedFor(nextRun, user);
      return nextRun.state.minimized.map(({ wearer }) => wearer.id);
    };
    expect(next("lea")).toEqual(["a"]);
    expect(next("marc")).toEqual([]);
    expect(next("lea")).toEqual([]);
  });

  it("keeps the files of the latest wearers only, and all of the open one's", async () => {
    const { workspace, session } = setUp();
    const wearers = Array.from({ length: FILES_KEPT + 10 }, (_, at) => ({ ...ANNE, id: `w${at}` }));
    for (const wearer of wearers) await session.openWearerDetails(wearer);
    const { fileCache } = workspace.state;
    expect([...fileCache.keys()]).toHaveLength(FILES_KEPT);
    expect([fileCache.keys().next().value, [...fileCache.keys()].at(-1)]).toEqual([
      "fw10",
      `fw${FILES_KEPT + 9}`,
    ]);

    const [[, details]] = [...fileCache];
    const opened = withFileDetails(fileCache, "new", details, [{ id: "fw10" }]);
    expect([...opened.keys()].slice(0, 2)).toEqual(["fw10", "fw12"]);
  });

  it("passes over a follow-up without a lens, and prefers a newer local file", async () => {
    const files = [
      { id: "first", createdAt: "2024-01-01" },
      { id: "empty", createdAt: "2024-02-01", followUpOf: "first" },
    ];
    const { session, openId, setMeasure } = setUp({
      get_wearer_details: () => ({ success: true, files }),
      get_file_details: ({ fileId }) => ({
        success: true,
        fileId,
        eyes: fileId === "first" ? EYES : [],
        notes: [],
      }),
    });
    await session.openWearerDetails(ANNE);
    expect(openId()).toBe("first");
    await setMeasure("sphere", -3);
    await session.openWearerDetails(ANNE);
    expect(openId()).toMatch(/^local_/);
  });

  it("reads the follow-up that it opens on once, its maps and its time line's first file with its details, the others as it is shown", async () => {
    const files = [
      { id: "first", createdAt: "2024-01-01" },
      { id: "earlier", createdAt: "2024-01-15", followUpOf: "first" },
      { id: "latest", createdAt: "2024-02-01", followUpOf: "first" },
    ];
    const eyes = [{ side: "OD", hasTopography: true, lens: LENS }];
    let detailed = () => {};
    const { session, workspace, core } = setUp({
      get_wearer_details: () => ({ success: true, files }),
      get_file_details: async ({ fileId }) => {
        if (fileId === "latest") await new Promise<void>((resolve) => (detailed = resolve));
        return { success: true, fileId, eyes, notes: [] };
      },
      get_topography_points: () => ({ success: true, topography: { points: [{ a: 1, c: 43, e: 0 }] } }),
    });
    const opening = session.openWearerDetails(ANNE);
    await vi.waitFor(() => expect(core.argsOf("get_file_details")).toHaveLength(2));
    await vi.advanceTimersByTimeAsync(50);
    expect(core.argsOf("get_file_details")).toEqual([{ fileId: "latest" }, { fileId: "first" }]);
    expect(core.argsOf("get_topography_points")).toEqual([
      { fileId: "latest", side: "OD" },
      { fileId: "latest", side: "OG" },
    ]);
    detailed();
    await opening;
    expect(workspace.state.selectedFile?.fileId).toBe("latest");
    expect(workspace.state.topoPoints.OD).toBeDefined();
    expect(core.argsOf("get_file_details")).toEqual([
      { fileId: "latest" },
      { fileId: "first" },
      { fileId: "earlier" },
    ]);
    expect(core.argsOf("get_topography_points")).toHaveLength(2);
  });

  it("shows its files with the first file, whose albums are read with its maps, before its notes are read", async () => {
    const { session, workspace } = setUp({
      get_file_details: ({ fileId }) => ({
        success: true,
        fileId,
        eyes: [{ side: "OD", hasTopography: true, lens: LENS }],
        notes: [],
      }),
      get_topography_points: () => ({ success: true, topography: { points: [{ a: 1, c: 43, e: 0 }] } }),
      get_attachments: ({ side }) => ({ success: true, attachments: side === "OD" ? [PHOTO] : [] }),
      get_file_notes: () => new Promise(() => {}),
    });
    const shown: object[] = [];
    workspace.subscribe(() => {
      const { selectedFile, filesLoading } = workspace.state;
      if (selectedFile && shown.length === 0)
        shown.push({ filesLoading, albums: [lastAttachments("fa", "OD"), lastAttachments("fa", "OG")] });
    });
    void session.openWearerDetails(ANNE);
    await vi.waitFor(() => expect(shown).toHaveLength(1));
    expect(shown).toEqual([{ filesLoading: false, albums: [[PHOTO], []] }]);
  });
});

describe("the wearer's notes", () => {
  it("are asked of the platform again only for the files whose details did not bring them", async () => {
    const files = [
      { id: "live", createdAt: "2024-02-01" },
      { id: "stale", createdAt: "2024-01-01" },
      { id: "unread", createdAt: "2023-01-01" },
    ];
    const { session, workspace, core } = setUp({
      get_wearer_details: () => ({ success: true, files }),
      get_file_details: ({ fileId }) =>
        fileId === "unread"
          ? { success: false, error: "Dossier introuvable" }
          : {
              success: true,
              fileId,
              eyes: EYES,
              notes: [],
              warnings: fileId === "stale" ? ["Notes Orvane indisponibles : version en cache affichée"] : [],
            },
      get_file_notes: () => ({ success: true, notes: [] }),
      refresh_file_notes: () => true,
    });
    await session.openWearerDetails(ANNE);
    await vi.waitFor(() => expect(core.argsOf("get_file_details")).toHaveLength(3));
    await loadWearerNotes(workspace, () => true);
    expect(core.argsOf("refresh_file_notes")).toEqual([{ fileId: "stale" }, { fileId: "unread" }]);
  });
});

describe("a wearer opened again", () => {
  const files = [
    { id: "first", createdAt: "2024-01-01" },
    { id: "latest", createdAt: "2024-02-01", followUpOf: "first" },
  ];

  it("shows the notes they were shown while they are read again, unless the user has signed out since", async () => {
    const note = { id: 1, content: "Revoir dans un mois", createdAt: "2024-04-01 09:00:00" };
    const { session, workspace } = setUp({
      get_file_notes: ({ fileId }) => ({ success: true, notes: fileId === "fa" ? [note] : [] }),
    });
    const notesOnOpening = (wearer: typeof ANNE) => {
      void session.openWearerDetails(wearer);
      return workspace.state.wearerNotes.map(({ content, fileId }) => ({ content, fileId }));
    };
    await session.openWearerDetails(ANNE);
    await loadWearerNotes(workspace, () => true);
    expect(notesOnOpening(BRUNO)).toEqual([]);
    await vi.waitFor(() => expect(workspace.state.filesLoading).toBe(false));
    expect(notesOnOpening(ANNE)).toEqual([{ content: note.content, fileId: "fa" }]);
    session.resetSession();
    expect(notesOnOpening(ANNE)).toEqual([]);
  });

  it("shows nothing of what they were shown once another account has signed in", async () => {
    const note = { id: 1, content: "Revoir dans un mois", createdAt: "2024-04-01 09:00:00" };
    const { session, workspace } = setUp({
      get_file_notes: () => ({ success: true, notes: [note] }),
      orvane_login: () => ({ success: true }),
    });
    await session.openWearerDetails(ANNE);
    await loadWearerNotes(workspace, () => true);
    await session.openWearerDetails(BRUNO);
    await orvane_login("etienne", "sandbox", false);
    void session.openWearerDetails(ANNE);
    const { wearerNotes, selectedFile, selectedWearer } = workspace.state;
    expect([wearerNotes, selectedFile, selectedWearer?.files]).toEqual([[], null, []]);
  });

  /**
   * Anne seen on "latest", then opened again while the fresh list, which brings a newer file, is held back;
   * `listedAgain` lets it come.
   */
  async function openedAgainWhileListed() {
    let listing: readonly object[] = files;
    let listed = Promise.resolve();
    const opened = setUp({
      get_wearer_details: async () => {
        await listed;
        return { success: true, files: listing };
      },
    });
    const { session } = opened;
    await session.openWearerDetails(ANNE);
    await session.openWearerDetails(BRUNO);
    let list = () => {};
    listed = new Promise((resolve) => {
      list = resolve;
    });
    listing = [...files, { id: "newest", createdAt: "2024-03-01", followUpOf: "first" }];
    const again = session.openWearerDetails(ANNE);
    const listedAgain = () => {
      list();
      return again;
    };
    /** The list that the next openings read. */
    const listNext = (next: readonly object[]) => {
      listing = next;
      listed = Promise.resolve();
    };
    return { ...opened, listedAgain, listNext };
  }

  it("shows at once the file and the list they were shown, then a newer file once it is listed", async () => {
    const { session, workspace, listedAgain, listNext } = await openedAgainWhileListed();
    const { selectedFile, selectedWearer, filesLoading } = workspace.state;
    // What takes the latest file waits for the fresh list.
    expect([selectedFile?.fileId, selectedWearer?.files.map(({ id }) => id), filesLoading]).toEqual([
      "latest",
      ["first", "latest"],
      true,
    ]);
    await listedAgain();
    expect([workspace.state.selectedFile?.fileId, workspace.state.filesLoading]).toEqual(["newest", false]);

    // Left on another file, they open again on the latest; gone from the list, it is shown no more.
    session.openFileDetails("first");
    await session.openWearerDetails(BRUNO);
    listNext([]);
    await session.openWearerDetails(ANNE);
    expect([workspace.state.selectedFile, workspace.state.currentFileId]).toEqual([null, null]);
  });

  it("keeps the file and the list they were shown when the platform cannot give them again", async () => {
    let reachable = true;
    const { session, workspace, toasts } = setUp({
      get_wearer_details: () =>
        reachable ? { success: true, files } : { success: false, error: "Erreur connexion API" },
    });
    await session.openWearerDetails(ANNE);
    await session.openWearerDetails(BRUNO);
    reachable = false;
    await session.openWearerDetails(ANNE);
    const { selectedFile, selectedWearer } = workspace.state;
    expect([selectedFile?.fileId, selectedWearer?.files.map(({ id }) => id)]).toEqual([
      "latest",
      ["first", "latest"],
    ]);
    expect(toasts.at(-1)).toBe("error: Dossiers indisponibles | Erreur connexion API");
  });

  it("says why a wearer never opened has no file listed when the platform cannot give them, until it can", async () => {
    let reachable = false;
    const { session, workspace } = setUp({
      get_wearer_details: () =>
        reachable ? { success: true, files } : { success: false, error: "Erreur connexion API" },
    });
    await session.openWearerDetails(ANNE);
    const shown = () => [workspace.state.selectedWearer?.files.length, workspace.state.filesError];
    expect(shown()).toEqual([0, "Erreur connexion API"]);
    reachable = true;
    await session.openWearerDetails(ANNE);
    expect(shown()).toEqual([files.length, null]);
  });

  // A dialog, a window, a cell or a list begun on the file shown at once starts with a touch or a key.
  it.each([
    ["moves to the newer file when nothing was touched", null, "newest"],
    ["stays on the file shown once it was touched", "pointerdown", "latest"],
    ["stays on the file shown once a key was pressed", "keydown", "latest"],
  ])("opened again, %s", async (_case, input, shownAfter) => {
    const { session, workspace, listedAgain, listNext } = await openedAgainWhileListed();
    if (input) document.body.dispatchEvent(new Event(input, { bubbles: true }));
    await listedAgain();
    const { selectedFile, selectedWearer, filesLoading } = workspace.state;
    expect([selectedFile?.fileId, selectedWearer?.files.length, filesLoading]).toEqual([
      shownAfter,
      3,
      false,
    ]);

    // A touch once the page has settled changes nothing of the next opening.
    document.body.dispatchEvent(new Event("pointerdown", { bubbles: true }));
    await session.openWearerDetails(BRUNO);
    listNext([
      ...(selectedWearer?.files ?? []),
      { id: "fourth", createdAt: "2024-04-01", followUpOf: "first" },
    ]);
    await session.openWearerDetails(ANNE);
    expect(workspace.state.selectedFile?.fileId).toBe("fourth");
  });

  it("keeps a value being typed on the file shown at once for that file when the fresh list comes", async () => {
    const { workspace, rows, listedAgain } = await openedAgainWhileListed();
    vi.useRealTimers();
    const store = createSessionStore(workspace);
    // As the eye card's cells: one drawn for each file shown.
    function Sphere() {
      const { selectedFile, fileTurn, editEyeValue } = useTrackedStore(store);
      return (
        <ValueCell
          key={fileTurn}
          label="Sphère"
          value={selectedFile?.eyes[0]?.sphere}
          onCommit={(value) => editEyeValue("OD", { kind: "measure", field: "sphere", value })}
        />
      );
    }
    render(<Sphere />);
    const user = userEvent.setup();
    await user.click(screen.getByRole("button", { name: /^Sphère/ }));
    await user.keyboard("{Control>}a{/Control}-3,25");
    await act(listedAgain);
    await user.keyboard("{Enter}");
    await vi.waitFor(() => expect(workspace.state.selectedFile?.eyes[0]?.sphere).toBe(-3.25));
    const copies = [...rows.values()].map(({ sourceFileId }) => sourceFileId);
    expect(copies).toEqual(["latest"]);
  });

  it("from the parked wearers shows their list at once, and what takes the latest file waits for the fresh one", async () => {
    let list = () => {};
    const listed = new Promise<void>((resolve) => {
      list = resolve;
    });
    const { session, workspace } = setUp({
      get_wearer_details: async () => {
        await listed;
        return {
          success: true,
          files: [...files, { id: "newest", createdAt: "2024-03-01", followUpOf: "first" }],
        };
      },
    });
    const restored = session.restoreSession({ wearer: ANNE, files, fileId: "latest", since: 0 });
    const listOf = () => workspace.state.selectedWearer?.files.map(({ id }) => id);
    expect([listOf(), workspace.state.filesLoading]).toEqual([["first", "latest"], true]);
    list();
    await restored;
    expect([listOf(), workspace.state.filesLoading]).toEqual([["first", "latest", "newest"], false]);
  });

  it("shows the follow-up read before at once, and passes over it if it has lost its lens since", async () => {
    let [latestEyes, answer]: [object[], Promise<void>] = [EYES, Promise.resolve()];
    const { session, workspace } = setUp({
      get_wearer_details: () => ({ success: true, files }),
      get_file_details: async ({ fileId }) => {
        const eyes = fileId === "latest" ? latestEyes : EYES;
        if (fileId === "latest") await answer;
        return { success: true, fileId, eyes, notes: [] };
      },
    });
    await session.openWearerDetails(ANNE);
    await session.openWearerDetails(BRUNO);

    let answered = () => {};
    answer = new Promise((resolve) => {
      answered = resolve;
    });
    latestEyes = [{ side: "OD" }];
    const again = session.openWearerDetails(ANNE);
    await vi.waitFor(() => expect(workspace.state.selectedFile?.fileId).toBe("latest"));
    expect(workspace.state.selectedFile?.eyes).toEqual(EYES);
    answered();
    await again;
    expect(workspace.state.selectedFile?.fileId).toBe("first");
  });
});

describe("a new control", () => {
  const ORTHO_K = {
    type: "lens:type:orthok",
    model: "lens:orthok:other",
    parameters: [PARAM.kParameter, PARAM.mParameter].map((name) => ({ name, value: 1 })),
  };
  const NO_FITTING_DATE = { get_wearer_local_info: () => ({ success: true, info: {} }) };
  // Stored by an earlier version, that its dialog now refuses.
  const STORED_FITTING_DATE = (day: string) => ({
    get_wearer_local_info: () => ({ success: true, info: { fittingDates: { fa: day } } }),
  });

  // The visit dialog opens only when it has something to ask: a fitting date, or an exam to choose.
  // biome-ignore format: a table
  it.each<[string, FollowupKind, object, exams: string[], handlers: Record<string, Handler>, asks: boolean, motif: string | null]>([
    ["a rigid lens of a fitted family is created at once", "control", LENS, [], {}, false, null],
    ["an ortho-K lens without an exam on the workstation is created at once", "control", ORTHO_K, [], {}, false, null],
    ["so is a control before renewal, with its motif", "renewal-control", ORTHO_K, [], {}, false, RENEWAL_CONTROL_MOTIF],
    ["an ortho-K lens with exams to choose asks, even with none of the wearer's", "control", ORTHO_K, ["g"], {}, true, "Gêne"],
    ["a family without a fitting date asks for it", "control", LENS, [], NO_FITTING_DATE, true, "Gêne"],
    ["a family whose stored fitting date is before 1900 asks for it", "control", LENS, [], STORED_FITTING_DATE("0202-05-01"), true, "Gêne"],
    ["a family whose stored fitting date is no day asks for it", "control", LENS, [], STORED_FITTING_DATE("2024-02-30"), true, "Gêne"],
    ["a family whose stored fitting date is to come asks for it", "control", LENS, [], STORED_FITTING_DATE("2024-06-01"), true, "Gêne"],
  ])("of %s", async (_case, kind, lens, exams, handlers, asks, motif) => {
    const { session, workspace, rows } = setUp({
      get_file_details: ({ fileId }) => ({ success: true, fileId, eyes: [{ side: "OD", lens }], notes: [] }),
      ...handlers,
    });
    workspace.around.exams.available = new Set(exams);
    await session.openWearerDetails(ANNE);
    const creating = session.createLocalFollowup({ OD: "fa", OG: "fa" }, kind);
    await vi.advanceTimersByTimeAsync(0);
    const asked = workspace.state.controlAsk;
    expect(asked ? { selected: asked.topos?.selected ?? [] } : null).toEqual(asks ? { selected: [] } : null);
    asked?.answer({ motif: "Gêne", name: "", topos: [], fittedOn: "2024-01-01" });
    await creating;
    expect([...rows.values()]).toMatchObject([{ kind: "control", motif }]);
  });

  // A year typed short, stored before the dialog knew the wearer's birth: fitted a year before being born.
  it("of a family whose stored fitting date is before the wearer's birth asks for it", async () => {
    const { session, workspace } = setUp({
      get_file_details: ({ fileId }) => ({
        success: true,
        fileId,
        eyes: [{ side: "OD", lens: LENS }],
        notes: [],
      }),
      ...STORED_FITTING_DATE("2014-03-12"),
    });
    await session.openWearerDetails({ ...ANNE, birthDate: "2015-03-12T00:00:00" });
    expect(workspace.state.fittingDates).toEqual({});
    const creating = session.createLocalFollowup({ OD: "fa", OG: "fa" }, "control");
    await vi.advanceTimersByTimeAsync(0);
    expect(workspace.state.controlAsk?.fitting).toBeDefined();
    workspace.state.controlAsk?.answer({ motif: "Gêne", name: "", topos: [], fittedOn: "2015-09-01" });
    await creating;
  });

  // Its name's and its control topography's toasts stood over the other wearer's page as theirs, the control's
  // own saying whose.
  it("whose name and topography are written once another wearer is open says whose they were", async () => {
    const { session, workspace, toasts } = setUp({
      ...NO_FITTING_DATE,
      set_wearer_local_info: () => ({ success: false, error: "disque plein" }),
      save_local_topography: () => ({ success: true }),
    });
    await session.openWearerDetails(ANNE);
    toasts.length = 0;
    const creating = session.createLocalFollowup({ OD: "fa", OG: "fa" }, "control");
    await vi.advanceTimersByTimeAsync(0);
    pickExam(workspace, "medmont", "Bilan");
    await Promise.all([creating, session.openWearerDetails(BRUNO)]);
    expect(toasts).toEqual([
      expect.stringMatching(/^error: Nom du dossier non enregistré \| Porteur : a a\n.*disque plein/),
      expect.stringMatching(/^success: Topographie de contrôle OD importée \| Porteur : a a\n/),
      expect.stringMatching(/^success: Contrôle \/ optimisation créé \| Porteur : a a\n/),
    ]);
  });
});

describe("a control edited once deleted elsewhere", () => {
  // The motif's refusal reads as the page names it, the core's reason in the journal; the day's, the core's first.
  it.each([
    [
      "motif",
      { motif: "Gêne", name: "", topos: [] },
      "error: Contrôle non modifié | Contrôle introuvable",
      1,
    ],
    [
      "day",
      { motif: "", name: "", topos: [], day: "2024-05-01" },
      "error: Contrôle non modifié | Dossier local introuvable",
      0,
    ],
  ])("in its %s says so", async (_part, answer, toast, journalled) => {
    const refused = () => ({ success: false, error: "Dossier local introuvable" });
    const { session, workspace, toasts, openControl, core } = setUp({
      set_local_file_motif: refused,
      set_local_file_date: refused,
      log_event: () => null,
    });
    const id = await openControl();
    const editing = session.editControl(id);
    await vi.waitFor(() => expect(workspace.state.controlAsk).not.toBeNull());
    workspace.state.controlAsk?.answer(answer);
    await editing;
    expect(toasts).toEqual([toast]);
    const journal = core
      .argsOf("log_event")
      .filter(({ message }) => String(message).includes("Dossier local"));
    expect(journal).toHaveLength(journalled);
  });
});

// A date refused left the motif written under "Contrôle non modifié".
describe("a control given a new motif and a new date", () => {
  const ahead = "La date d'un contrôle ne peut pas être dans le futur";
  it.each([
    ["its date is refused", { success: false, error: ahead }, { success: true }, ahead, 0],
    ["its motif is refused", { success: true }, { success: false }, "Contrôle introuvable", 1],
  ])("is left as it was when %s", async (_case, dateReply, motifReply, reason, motifsWritten) => {
    const { session, workspace, toasts, openControl, core, rows } = setUp({
      set_local_file_date: () => dateReply,
      set_local_file_motif: () => motifReply,
    });
    const id = await openControl();
    const createdAt = rows.get(id)?.createdAt;
    const editing = session.editControl(id);
    await vi.waitFor(() => expect(workspace.state.controlAsk).not.toBeNull());
    workspace.state.controlAsk?.answer({ motif: "Gêne", name: "", topos: [], day: "2024-05-01" });
    await editing;

    expect(toasts).toEqual([`error: Contrôle non modifié | ${reason}`]);
    expect(core.argsOf("set_local_file_motif")).toHaveLength(motifsWritten);
    // A date written before the motif was refused is put back.
    const dates = core.argsOf("set_local_file_date").map((args) => args.createdAt);
    expect(dates.slice(1)).toEqual(dateReply.success ? [createdAt] : []);
  });
});

describe("an ortho-K follow-up of a platform follow-up", () => {
  // The first file fa measured Kf 7.80 (43.27 D); its follow-up fa1 was measured on a cornea moulded by −3 D.
  const moulded = (radius: number) => 337.5 / (337.5 / radius - 3);
  const CORNEA = { kFlat: 7.8, kSteep: 7.7, keratometryAxis: 5, eccentricity: 0.5, steepEccentricity: 0.45 };
  const MOULDED = {
    kFlat: moulded(7.8),
    kSteep: moulded(7.7),
    keratometryAxis: 10,
    eccentricity: -0.2,
    steepEccentricity: 0,
  };
  const ORTHO_K = MYOPIC_VMXM;
  const eyesOf = (cornea: object, mapped: boolean, sphere = -3) => [
    {
      side: "OD",
      sphere,
      cylinder: -0.5,
      axis: 180,
      hvid: 11.6,
      ...cornea,
      hasTopography: mapped,
      lens: ORTHO_K,
    },
    { side: "OG", sphere: -2, ...cornea, hasTopography: true, lens: LENS },
  ];

  function series(firstMapped = true, handlers: Record<string, Handler> = {}) {
    const fixture = setUp({
      get_wearer_details: () => ({
        success: true,
        files: [
          { id: "fa", createdAt: "2024-01-01", lastFollowUp: 1 },
          { id: "fa1", createdAt: "2024-02-01", lastFollowUp: 1, followUpOf: "fa" },
        ],
      }),
      get_file_details: ({ fileId }) => ({
        success: true,
        fileId,
        // Through the moulded cornea, what is left of the myopia.
        eyes: fileId === "fa" ? eyesOf(CORNEA, firstMapped) : eyesOf(MOULDED, true, -0.25),
        notes: [],
      }),
      ...handlers,
    });
    return { ...fixture, stored: () => fixture.rows.get(fixture.openId())?.data as JsonObject };
  }

  // With the untreated cornea goes the refraction measured through it: the follow-up's −0,25 is what is left of
  // the myopia, and a myopia-control lens takes an eye of +0,25 for a hyperopic one. The recall of the measures
  // names the file they come from.
  const TAKEN = "Mesures du Dossier 1 · Suivi 1, et du Dossier 1 pour l'ortho-K";
  it.each([
    [
      "a control takes the untreated cornea, its refraction and its map",
      "control",
      true,
      "fa",
      7.8,
      -3,
      TAKEN,
    ],
    ["so does a renewal", "renewal", true, "fa", 7.8, -3, TAKEN],
    [
      "but not when the first file has no map of the side",
      "control",
      false,
      "fa1",
      MOULDED.kFlat,
      -0.25,
      "Dossier 1 · Suivi 1",
    ],
  ] as const)("%s", async (_case, kind, firstMapped, initialMap, kFlat, sphere, recall) => {
    const { session, workspace, stored } = series(firstMapped);
    await session.openWearerDetails(ANNE);
    const creating = session.createLocalFollowup({ OD: "fa1", OG: "fa1" }, kind);
    await vi.advanceTimersByTimeAsync(0);
    workspace.state.controlAsk?.answer({ motif: "", name: "", topos: [] });
    await creating;
    const cornea = initialMap === "fa" ? CORNEA : MOULDED;
    expect(stored()).toMatchObject({
      topoSources: { OD: initialMap, OG: "fa1" },
      eyes: [
        { side: "OD", ...cornea, kFlat, sphere },
        { side: "OG", kFlat: MOULDED.kFlat, sphere: -2 },
      ],
    });
    const { measuresLabelOf } = createSessionStore(workspace).current();
    expect([measuresLabelOf("OD"), measuresLabelOf("OG")]).toEqual([recall, "Dossier 1 · Suivi 1"]);
  });

  // The file given is the one whose measures a dialog read, which the page may have left by itself since.
  it.each([
    ["fa1", undefined],
    ["fa", "fa1"],
  ])("starts a new calculation on the untreated cornea (%s shown, %s given)", async (shown, sourceId) => {
    const { session, workspace } = series();
    await session.openWearerDetails(ANNE);
    await session.openFileDetails(shown);
    await session.openLocalCalc({ fresh: true, sourceId });
    const calculation = workspace.state.localCalc;
    expect(calculation).toMatchObject({ sourceFileId: "fa1", topoSources: { OD: "fa", OG: "fa1" } });
    const { OD, OG } = calculation?.initial ?? {};
    // Its refraction with it: the follow-up's −0,25 on the untreated cornea would give a lens for almost nothing.
    expect(OD?.measures).toMatchObject({
      kFlat: 7.8,
      kSteep: 7.7,
      keratoAxis: 5,
      eccentricity: 0.5,
      sphere: -3,
    });
    // The other eye wears a rigid lens: its cornea is the one measured.
    expect(OG?.measures?.kFlat).toBeCloseTo(MOULDED.kFlat, 6);
  });

  // The untreated cornea is read from the platform: meanwhile the fitter shows the first file, and may ask there.
  it.each([
    ["opens no window", false, undefined],
    ["leaves the one asked for since as it is", true, "fa"],
  ])("asked on a follow-up left before it is read, %s", async (_case, askedAgain, sourceFileId) => {
    let release = () => {};
    const held = new Promise<void>((resolve) => (release = resolve));
    const { session, workspace, handlers } = series();
    await session.openWearerDetails(ANNE);
    await session.openFileDetails("fa1");
    const { get_file_details } = handlers;
    handlers.get_file_details = async (args) => {
      if (args.fileId === "fa") await held;
      return get_file_details(args);
    };
    // The first file's details are no longer at hand.
    const fileCache = new Map(workspace.state.fileCache);
    fileCache.delete("fa");
    workspace.set({ fileCache });
    const asking = session.openLocalCalc();
    await vi.advanceTimersByTimeAsync(0);
    handlers.get_file_details = get_file_details;
    await session.openFileDetails("fa");
    if (askedAgain) await session.openLocalCalc();
    release();
    await asking;
    expect(workspace.state.localCalc?.sourceFileId).toBe(sourceFileId);
  });

  // The files are read from the platform: meanwhile the fitter opens another wearer, whose lists hold none of them.
  it.each([
    ["a control", "Suivi non créé", (session: BoundOperations) => session.nextControl("fa1")],
    ["a new calculation", "Calcul illisible", (session: BoundOperations) => session.openLocalCalc()],
  ])(
    "%s asked on a follow-up left for another wearer before it is read fails on nothing",
    async (_case, failure, ask) => {
      let release = () => {};
      const held = new Promise<void>((resolve) => (release = resolve));
      const { session, workspace, handlers, toasts, rows } = series(true, {
        get_wearer_details: ({ wearerId }) => ({
          success: true,
          files:
            wearerId === ANNE.id
              ? [
                  { id: "fa", createdAt: "2024-01-01", lastFollowUp: 1 },
                  { id: "fa1", createdAt: "2024-02-01", lastFollowUp: 1, followUpOf: "fa" },
                ]
              : [{ id: "fb", createdAt: "2024-03-01" }],
        }),
      });
      await session.openWearerDetails(ANNE);
      await session.openFileDetails("fa1");
      const { get_file_details } = handlers;
      handlers.get_file_details = async (args) => {
        await held;
        return get_file_details(args);
      };
      workspace.set({ fileCache: new Map() });
      const asking = ask(session);
      await vi.advanceTimersByTimeAsync(0);
      handlers.get_file_details = get_file_details;
      await session.openWearerDetails(BRUNO);
      release();
      await asking;
      expect(toasts.filter((toast) => toast.includes(failure))).toEqual([]);
      // Nothing is begun for the wearer left, nor shown on the other.
      expect([...rows.values()]).toEqual([]);
      expect(workspace.state.localCalc).toBeNull();
    },
  );

  it("is ordered on the untreated cornea, whose eccentricities do not block the lens as the moulded ones do", async () => {
    const { session, workspace } = series();
    await session.openWearerDetails(ANNE);
    await session.openFileDetails("fa1");
    const moulded = workspace.state.selectedFile?.eyes ?? [];
    expect(orderBlock(moulded)).toMatch(/^OD : .*La commande est bloquée\.$/);
    const untreated = await session.loadEyesToTakeOver("fa1");
    // The left eye's lens is of a model the catalogue does not know, held back for that alone.
    const ortho = untreated?.eyes.filter(({ side }) => side === "OD") ?? [];
    expect(ortho).toHaveLength(1);
    expect(orderBlock(ortho)).toBeNull();
  });

  it("starts a scleral fitting whose sag is estimated on the untreated map", async () => {
    // Spheres of the two radii, mapped out to 4.5 mm from the centre.
    const sphereSag = (radius: number, r: number) => radius - Math.sqrt(radius ** 2 - r ** 2);
    const mapOf = (radius: number) => sampleMap(({ radius: r }) => ({ e: sphereSag(radius, r) }));
    const maps: Record<string, ReturnType<typeof mapOf>> = { fa: mapOf(7.8), fa1: mapOf(moulded(7.8)) };
    const { session, workspace, stored } = series(true, {
      get_topography_points: ({ fileId }) => ({
        success: true,
        topography: { points: maps[String(fileId)] },
      }),
    });
    await session.openWearerDetails(ANNE);
    await session.openFileDetails("fa1");
    await session.createVevuderFile();
    expect(stored()).toMatchObject({
      sourceFileId: "fa1",
      topoSources: { OD: "fa", OG: "fa1" },
      eyes: [
        { side: "OD", ...CORNEA, hvid: 11.6, sphere: -3 },
        { side: "OG", kFlat: MOULDED.kFlat },
      ],
      vevuder: { eyes: { OD: { hvid: 11.6 } } },
    });
    await vi.waitFor(() => expect(workspace.state.topoPoints.OD).toBeDefined());
    const shown = cornea_from_points(workspace.state.topoPoints.OD?.points ?? []);
    // 1429 µm at the 9 mm chord of a 7.80 mm sphere; the moulded cornea would give 1311 µm.
    expect(shown && cornealSag(shown)).toMatchObject({ chord: 9, mean: 1429 });
  });

  // Opened on fa1 from elsewhere (an order, a share, a new file), before the wearer's list of files tells that fa1
  // follows fa: the series is not guessed from the file alone.
  describe("shown before the wearer's list of files", () => {
    const unreadable = { get_wearer_details: () => ({ success: false, error: "Erreur connexion API" }) };

    it("refuses, with the reason, what takes the first file's cornea when the list cannot be read", async () => {
      const { session, workspace, rows, toasts, setMeasure } = series(true, unreadable);
      await session.openWearerDetails(ANNE, "fa1");
      await vi.waitFor(() => expect(workspace.state.selectedFile?.fileId).toBe("fa1"));
      expect(createSessionStore(workspace).current().canChangeDesign).toBe(false);
      await expect(session.loadEyesToTakeOver("fa1")).rejects.toBe(UNLISTED_FILE);
      toasts.length = 0;
      await session.createLocalFollowup({ OD: "fa1", OG: "fa1" }, "control");
      await setMeasure("sphere", -3.5);
      await session.openLocalCalc();
      await session.createVevuderFile();
      expect(rows.size).toBe(0);
      expect(workspace.state.localCalc).toBeNull();
      expect(toasts).toHaveLength(4);
      for (const toast of toasts) expect(toast).toMatch(/^error: .* \| Dossiers du porteur non lus : /);
    });

    it("waits for the list while it is read, then takes the first file's cornea", async () => {
      let release = () => {};
      const held = new Promise<void>((resolve) => (release = resolve));
      const { session, workspace, handlers } = series();
      const { get_wearer_details } = handlers;
      handlers.get_wearer_details = async (args) => {
        await held;
        return get_wearer_details(args);
      };
      const opening = session.openWearerDetails(ANNE, "fa1");
      await vi.waitFor(() => expect(workspace.state.selectedFile?.fileId).toBe("fa1"));
      let taken: number | null | undefined;
      const taking = session.loadEyesToTakeOver("fa1").then((eyes) => (taken = eyes?.eyes[0]?.kFlat));
      await vi.advanceTimersByTimeAsync(0);
      expect(taken).toBeUndefined();
      release();
      await Promise.all([opening, taking]);
      expect(taken).toBe(7.8);
    });
  });

  it("is edited in a copy of the day computed on the untreated cornea", async () => {
    const { session, stored, setMeasure } = series();
    await session.openWearerDetails(ANNE);
    await session.openFileDetails("fa1");
    await setMeasure("sphere", -3);
    expect(stored()).toMatchObject({ sourceFileId: "fa1", topoSources: { OD: "fa", OG: "fa1" } });
    const [copied] = stored().eyes as { kFlat: number; lens: FittedLens }[];
    expect(copied).toMatchObject(CORNEA);
    const onMoulded = compute_first_lens(
      ORTHO_K.model,
      normalise_measures({ ...copied, kFlat: MOULDED.kFlat, kSteep: MOULDED.kSteep }),
    );
    const k = (lens: FittedLens | null) => parameterValue(lens?.parameters ?? [], PARAM.kParameter) ?? 0;
    expect(k(onMoulded.lens) - k(copied.lens)).toBeCloseTo(0.55, 2);
  });

  it("takes the untreated eye's refraction with its cornea into a copy made for another value", async () => {
    const { session, stored, setMeasure } = series();
    await session.openWearerDetails(ANNE);
    await session.openFileDetails("fa1");
    await setMeasure("cylinder", -0.75);
    const [copied, other] = stored().eyes as EyeRecord[];
    // The follow-up's −0,25, measured through the moulded cornea, would give a lens for almost nothing on the
    // untreated one; the eye under a rigid lens keeps its own.
    expect(copied).toMatchObject({ ...CORNEA, sphere: -3, cylinder: -0.75, axis: 180 });
    expect(other).toMatchObject({ side: "OG", sphere: -2 });
  });

  it.each([
    [
      "its copy of the day",
      (session: Session) => session.editEyeValue("OD", { kind: "measure", field: "sphere", value: -3 }),
    ],
    ["a scleral fitting", (session: Session) => session.createVevuderFile()],
  ])(
    "keeps the untreated cornea in %s made once the fitter has gone to another wearer",
    async (_case, start) => {
      let release = () => {};
      const held = new Promise<void>((resolve) => (release = resolve));
      const { session, rows, handlers, workspace } = series();
      await session.openWearerDetails(ANNE);
      await session.openFileDetails("fa1");
      const { get_local_files, get_file_details, get_wearer_details } = handlers;
      handlers.get_wearer_details = (args) =>
        args.wearerId === "a" ? get_wearer_details(args) : { success: true, files: [{ id: "fb" }] };
      // Details no longer at hand are read again.
      workspace.set({ fileCache: new Map() });
      // Held back: the edit's read of the copies of the day, or the scleral fitting's read of its source file.
      let heldCalls = 0;
      const holding = (handler: Handler) => async (args: JsonObject) => {
        heldCalls += 1;
        await held;
        return handler(args);
      };
      handlers.get_local_files = holding(get_local_files);
      handlers.get_file_details = holding(get_file_details);
      const making = start(session);
      await vi.advanceTimersByTimeAsync(0);
      handlers.get_local_files = get_local_files;
      handlers.get_file_details = get_file_details;
      await session.openWearerDetails(BRUNO);
      release();
      await making;
      expect(heldCalls).toBe(1);
      const [made] = [...rows.values()].filter((row) => row.wearerId === "a");
      expect(made?.data).toMatchObject({
        topoSources: { OD: "fa" },
        eyes: [expect.objectContaining({ side: "OD", ...CORNEA }), expect.anything()],
      });
    },
  );
});

describe("edits of a platform file", () => {
  it("go into one copy a day", async () => {
    const { session, rows, toasts, setMeasure, openId } = setUp();
    await session.openWearerDetails(ANNE);
    await Promise.all([setMeasure("sphere", -3), setMeasure("cylinder", -1), setMeasure("sphere", -4)]);
    const copy = openId();
    await session.openFileDetails("fa");
    await setMeasure("axis", 90);
    expect(openId()).toBe(copy);
    expect([...rows.values()]).toMatchObject([
      { sourceFileId: "fa", data: { eyes: [{ sphere: -4, cylinder: -1, axis: 90 }] } },
    ]);
    expect(toasts.map((toast) => toast.split(" |")[0])).toEqual([
      "success: Calcul local créé",
      "success: Calcul local du 10 mai complété",
    ]);

    vi.setSystemTime(new Date("2024-05-11T00:01:00"));
    await session.openFileDetails("fa");
    await setMeasure("axis", 10);
    expect(rows.size).toBe(2);
  });

  // A card's editors close at each turn: the fitter types on through the copy, not into another file.
  it("put the copy in the file's place within the same turn, which another file's opening ends", async () => {
    const { session, workspace, setMeasure, openId } = setUp();
    await session.openWearerDetails(ANNE);
    const turn = workspace.state.fileTurn;
    await setMeasure("sphere", -3);
    expect(openId()).toMatch(/^local_/);
    expect(workspace.state.fileTurn).toBe(turn);
    await session.openFileDetails("fa");
    expect(workspace.state.fileTurn).toBeGreaterThan(turn);
  });

  it("leave out an edit whose write was refused, and the next one starts from what is stored", async () => {
    const { session, handlers, rows, setMeasure, openId } = setUp();
    await session.openWearerDetails(ANNE);
    await setMeasure("sphere", -3);
    const { update_local_file } = handlers;
    handlers.update_local_file = () => ({ success: false });
    await setMeasure("cylinder", -1);
    handlers.update_local_file = update_local_file;
    await setMeasure("axis", 90);
    expect(rows.get(openId())?.data).toMatchObject({ eyes: [{ sphere: -3, axis: 90 }] });
    expect(rows.get(openId())?.data).not.toMatchObject({ eyes: [{ cylinder: -1 }] });
  });

  it("made while an eye could not be read leave it out of the copy, which takes it once it is read", async () => {
    const OG = { side: "OG", sphere: -1, lens: LENS };
    let delivered: object[] = [EYES[0], { side: "OG", unavailable: true }];
    const { session, rows, openId } = setUp({
      get_file_details: ({ fileId }) => ({ success: true, fileId, eyes: delivered, notes: [] }),
    });
    await session.openWearerDetails(ANNE);
    await session.editEyeValue("OD", { kind: "measure", field: "sphere", value: -3 });
    const copy = openId();
    expect(rows.get(copy)?.data).toMatchObject({ eyes: [{ side: "OD", sphere: -3 }] });

    delivered = [EYES[0], OG];
    await session.openFileDetails("fa");
    await session.editEyeValue("OG", { kind: "measure", field: "cylinder", value: -0.5 });
    expect(openId()).toBe(copy);
    const eyes = (rows.get(copy)?.data as JsonObject | undefined)?.eyes;
    expect(eyes).toMatchObject([
      { side: "OD", sphere: -3 },
      { side: "OG", sphere: -1, cylinder: -0.5, lens: { model: LENS.model } },
    ]);
    expect(eyes).not.toContainEqual(expect.objectContaining({ unavailable: true }));
  });

  it("stay with the wearer they were typed on", async () => {
    const { session, workspace, rows, setMeasure, openId } = setUp();
    await session.openWearerDetails(ANNE);
    await Promise.all([setMeasure("sphere", -3), setMeasure("axis", 5), session.openWearerDetails(BRUNO)]);
    expect([...rows.values()]).toMatchObject([{ wearerId: "a", data: { eyes: [{ sphere: -3, axis: 5 }] } }]);
    expect([openId(), workspace.state.localFiles]).toEqual(["fb", []]);
  });

  it("that end once another wearer is open say whose they were, in success as in failure", async () => {
    const { session, handlers, toasts, setMeasure } = setUp();
    await session.openWearerDetails(ANNE);
    await setMeasure("sphere", -3);
    expect(toasts).toEqual([expect.stringMatching(/^success: Calcul local créé \| (?!Porteur)/)]);

    toasts.length = 0;
    await session.openFileDetails("fa");
    await Promise.all([setMeasure("axis", 5), session.openWearerDetails(BRUNO)]);
    handlers.update_local_file = () => ({ success: false, error: "disque plein" });
    await session.openWearerDetails(ANNE);
    await Promise.all([setMeasure("axis", 10), session.openWearerDetails(BRUNO)]);
    expect(toasts).toEqual([
      expect.stringMatching(
        /^success: Calcul local du (10 mai|jour) complété \| Porteur : a a\nUne seule copie/,
      ),
      expect.stringMatching(/^error: Modification non enregistrée \| Porteur : a a\n.*disque plein/),
    ]);
  });

  // A myopia of −12 D asks for more than the M of 9 a VMX M is made up to; a hyperopia of +3, less than its −0,5.
  it("keep in the copy's news that the recomputed lens cannot be ordered", async () => {
    const eye = { side: "OD", kFlat: 7.8, kSteep: 7.7, eccentricity: 0.5, sphere: -3, lens: MYOPIC_VMXM };
    const { session, toasts, setMeasure } = setUp({
      get_file_details: ({ fileId }) => ({ success: true, fileId, eyes: [eye], notes: [] }),
    });
    await session.openWearerDetails(ANNE);
    await setMeasure("sphere", -12);
    await session.openFileDetails("fa");
    await setMeasure("sphere", 3);
    const unorderable = "elle ne peut pas être commandée : M [^ ]+ hors fabrication \\(de −0,5 à 9\\)\\.\n";
    expect(toasts).toEqual([
      expect.stringMatching(
        new RegExp(`^success: Calcul local créé · Sphère : −12 \\| .*${unorderable}Le dossier`),
      ),
      expect.stringMatching(
        new RegExp(`^info: Calcul local du 10 mai complété · Sphère : 3 \\| .*${unorderable}Une seule`),
      ),
    ]);
  });
});

describe("control entries", () => {
  it("are written once after a pause, keeping the members that the session does not know", async () => {
    const { session, core, rows, openControl } = setUp();
    const id = await openControl();
    Object.assign(rows.get(id)?.data ?? {}, { fromLaterVersion: 1 });
    for (const sphere of [1, 2, 3]) {
      session.saveControlData(overRefraction(sphere));
      await vi.advanceTimersByTimeAsync(150);
    }
    await vi.advanceTimersByTimeAsync(300);
    expect(core.argsOf("update_local_file")).toMatchObject([
      { id, data: { control: overRefraction(3), fromLaterVersion: 1 } },
    ]);
  });

  it.each(["closeWearer", "minimizeCurrentWearer", "resetSession", "flushSaves"] as const)(
    "are written at once by %s",
    async (leave) => {
      const { session, rows, openControl } = setUp();
      const id = await openControl();
      session.saveControlData(overRefraction(1));
      session[leave]();
      await vi.advanceTimersByTimeAsync(0);
      expect(rows.get(id)).toMatchObject({ data: { control: overRefraction(1) } });
    },
  );

  // Opening another wearer writes them: the fitter reads their failure over that wearer's page.
  it("that cannot be written once another wearer is open say whose they were", async () => {
    const { session, handlers, toasts, openControl } = setUp();
    await openControl();
    handlers.update_local_file = () => ({ success: false, error: "disque plein" });
    session.saveControlData(overRefraction(1));
    await session.openWearerDetails(BRUNO);
    await session.flushSaves();
    // Kept, they are tried again at each turn.
    expect([...new Set(toasts)]).toEqual([
      "error: Fiche de contrôle non enregistrée | Porteur : a a\ndisque plein",
    ]);
  });

  it("outlive a failed write and go with the next one, but not the deletion of their file", async () => {
    const { session, handlers, rows, toasts, openControl } = setUp();
    const id = await openControl();
    const { update_local_file } = handlers;
    handlers.update_local_file = () => ({ success: false });
    session.saveControlData(overRefraction(1));
    await session.flushSaves();
    handlers.update_local_file = update_local_file;
    await session.retouchLensParam("OD", PARAM.sphere, -1);
    expect(rows.get(id)).toMatchObject({ kind: "optimisation", data: { control: overRefraction(1) } });

    session.saveControlData(overRefraction(2));
    await session.removeLocalFile(id);
    await session.flushSaves();
    expect(rows.size).toBe(0);
    expect(toasts.filter((toast) => toast.startsWith("error"))).toEqual([
      "error: Fiche de contrôle non enregistrée | Enregistrement refusé",
    ]);
  });
});

describe("topographies", () => {
  it("asked for together are shared, and one stored meanwhile is read again", async () => {
    let [version, gate] = [1, Promise.resolve()];
    const { workspace, session } = setUp({
      get_topography_points: async () => {
        const points = [{ a: 1, c: version, m: 0 }];
        await gate;
        return { success: true, topography: { points } };
      },
      save_local_topography: () => ({ success: true }),
    });
    const read = () => session.readTopography("local_1", "OD");
    const [first, second] = await Promise.all([read(), read()]);
    expect(first).toBe(second);

    workspace.topographies.clear();
    let open = () => {};
    gate = new Promise((resolve) => {
      open = resolve;
    });
    const late = read();
    await storeTopography(workspace, "local_1", "OD", { points: [{ a: 1, c: 2, m: 0 }] });
    version = 2;
    open();
    await late;
    expect((await read())?.points).toEqual([{ a: 1, c: 2, m: 0 }]);
  });

  it("of a wearer opened again are those shown before while they are unchanged", async () => {
    let elevation = 0.1;
    const { session } = setUp({
      get_topography_points: () => ({
        success: true,
        topography: { points: [{ a: 1, c: 43, e: elevation }] },
      }),
    });
    const reopened = async () => {
      await session.openWearerDetails(BRUNO);
      await session.openWearerDetails(ANNE);
      return session.readTopography("fa", "OD");
    };
    await session.openWearerDetails(ANNE);
    const shown = await session.readTopography("fa", "OD");
    expect(await reopened()).toBe(shown);

    elevation = 0.2;
    const changed = await reopened();
    expect(changed).not.toBe(shown);
    expect(changed?.points).toEqual([{ a: 1, c: 43, e: 0.2 }]);
  });

  it("of a wearer opened again are read again at once, and their file waits for them to be shown", async () => {
    const eyes = [{ side: "OD", hasTopography: true, lens: LENS }];
    let listed = () => {};
    const { workspace, session, core } = setUp({
      get_wearer_details: async ({ wearerId }) => {
        if (wearerId === "a")
          await new Promise<void>((resolve) => {
            listed = resolve;
          });
        return { success: true, files: [{ id: `f${wearerId}`, createdAt: "2024-01-01" }] };
      },
      get_file_details: ({ fileId }) => ({ success: true, fileId, eyes, notes: [] }),
      get_topography_points: () => ({ success: true, topography: { points: [{ a: 1, c: 43, e: 0 }] } }),
    });
    const first = session.openWearerDetails(ANNE);
    await vi.waitFor(() => expect(core.argsOf("get_wearer_details")).toHaveLength(1));
    expect(core.argsOf("get_topography_points")).toHaveLength(0);
    listed();
    await first;
    await vi.waitFor(() => expect(workspace.state.topoPoints.OD).toBeDefined());
    await session.openWearerDetails(BRUNO);

    let waitedForMap = false;
    workspace.subscribe(() => {
      waitedForMap ||= workspace.state.topoLoading.OD === true;
    });
    const again = session.openWearerDetails(ANNE);
    await vi.waitFor(() => expect(core.argsOf("get_wearer_details")).toHaveLength(3));
    // Both sides the first time, asked for with the file; then those that came back.
    const readsOfAnne = core.argsOf("get_topography_points").filter(({ fileId }) => fileId === "fa");
    expect(readsOfAnne).toEqual([
      { fileId: "fa", side: "OD" },
      { fileId: "fa", side: "OG" },
      { fileId: "fa", side: "OD" },
      { fileId: "fa", side: "OG" },
    ]);
    listed();
    await again;
    expect(workspace.state.topoPoints.OD).toBeDefined();
    expect(waitedForMap).toBe(false);
  });

  it("of a file not read yet are asked for with its details, and one it does not have is not shown", async () => {
    let detailed = () => {};
    const { workspace, session, core } = setUp({
      get_wearer_details: () => ({ success: true, files: [{ id: "fa", createdAt: "2024-01-01" }] }),
      get_file_details: async ({ fileId }) => {
        await new Promise<void>((resolve) => {
          detailed = resolve;
        });
        const eyes = [{ side: "OD", hasTopography: true, lens: LENS }, { side: "OG" }];
        return { success: true, fileId, eyes, notes: [] };
      },
      get_topography_points: () => ({ success: true, topography: { points: [{ a: 1, c: 43, e: 0 }] } }),
    });
    const opening = session.openWearerDetails(ANNE);
    await vi.waitFor(() => expect(core.argsOf("get_file_details")).toHaveLength(1));
    expect(core.argsOf("get_topography_points")).toEqual([
      { fileId: "fa", side: "OD" },
      { fileId: "fa", side: "OG" },
    ]);
    detailed();
    await opening;
    expect(core.argsOf("get_topography_points")).toHaveLength(2);
    expect(workspace.state.topoPoints.OD).toBeDefined();
    expect(workspace.state.topoPoints.OG).toBeUndefined();
  });

  it("leave a file read before to show at once, with the maps seen before while they are still on their way", async () => {
    const eyes = [{ side: "OD", hasTopography: true, lens: LENS }];
    let [curvature, answered] = [43, Promise.resolve()];
    const { workspace, session } = setUp({
      get_wearer_details: ({ wearerId }) => ({
        success: true,
        files: [{ id: `f${wearerId}`, createdAt: "2024-01-01" }],
      }),
      get_file_details: ({ fileId }) => ({ success: true, fileId, eyes, notes: [] }),
      get_topography_points: async () => {
        const points = [{ a: 1, c: curvature, e: 0 }];
        await answered;
        return { success: true, topography: { points } };
      },
    });
    await session.openWearerDetails(ANNE);
    await vi.waitFor(() => expect(workspace.state.topoPoints.OD).toBeDefined());
    const seen = workspace.state.topoPoints.OD;
    await session.openWearerDetails(BRUNO);

    let answer = () => {};
    answered = new Promise((resolve) => {
      answer = resolve;
    });
    curvature = 44;
    const shown = new Set<unknown>();
    let loading = false;
    workspace.subscribe(() => {
      loading ||= workspace.state.topoLoading.OD === true;
      if (workspace.state.currentFileId === "fa") shown.add(workspace.state.topoPoints.OD);
    });
    void session.openWearerDetails(ANNE);
    // Well before the moment that a file read now may wait for its maps.
    await vi.waitFor(() => expect(workspace.state.selectedFile?.fileId).toBe("fa"), {
      timeout: 100,
      interval: 5,
    });
    expect(workspace.state.topoPoints.OD).toBe(seen);

    answer();
    await vi.waitFor(() => expect(workspace.state.topoPoints.OD?.points).toEqual([{ a: 1, c: 44, e: 0 }]));
    expect(loading).toBe(false);
    expect([...shown]).toEqual([undefined, seen, workspace.state.topoPoints.OD]);
  });
});

// A menu entry chosen again, or a button pressed twice, while the first creation still reads its source.
describe("a creation asked again while the first is under way", () => {
  type Start = (session: Session, fittingId: string) => Promise<unknown>;
  it.each<[string, string, Start]>([
    ["a scleral fitting", "vevuder", (session) => session.createVevuderFile()],
    ["a scleral control", "vevuder-control", (session, id) => session.createVevuderControl(id)],
    ["a control", "control", (session) => session.createLocalFollowup({ OD: "fa", OG: "fa" }, "control")],
  ])("makes one %s", async (_case, kind, start) => {
    const { session, workspace, handlers, toasts } = setUp();
    await session.openWearerDetails(ANNE);
    await session.openFileDetails("fa");
    await session.createVevuderFile();
    const fitting = workspace.state.currentFileId ?? "";
    await session.openFileDetails("fa");
    toasts.length = 0;
    const created: unknown[] = [];
    const { create_local_file } = handlers;
    handlers.create_local_file = (row) => created.push(row.kind) && create_local_file(row);
    await Promise.all([start(session, fitting), start(session, fitting)]);
    expect(created).toEqual([kind]);
    expect(toasts.filter((toast) => toast.startsWith("success"))).toHaveLength(1);
  });
});

// A copy of a platform file made while a control is written: neither is listed when the other takes its id.
it("gives two local files made in the same millisecond two ids", async () => {
  const { workspace, handlers, rows } = setUp();
  const { create_local_file } = handlers;
  handlers.create_local_file = (row) => (rows.has(row.id) ? { success: false } : create_local_file(row));
  const data = { eyes: [{ side: "OD" as const, sphere: -2 }] };
  const ids = await Promise.all([
    createLocalFile(workspace, "a", { kind: "control", data }),
    createLocalFile(workspace, "a", { kind: "calcul", data }),
  ]);
  expect(new Set(ids).size).toBe(2);
  expect([...rows.values()].map((row) => row.kind)).toEqual(["control", "calcul"]);
});

describe("a refused write", () => {
  type Act = (fixture: ReturnType<typeof setUp>, id: string) => Promise<unknown>;
  it.each<[string, string, Act]>([
    ["create_local_file", "Suivi non créé", ({ session }, id) => session.nextControl(id)],
    [
      "update_local_file",
      "Optimisation non enregistrée",
      ({ session }) => session.retouchLensParam("OD", PARAM.sphere, 1),
    ],
    ["delete_local_file", "Suppression impossible", ({ session }, id) => session.removeLocalFile(id)],
    [
      "set_wearer_local_info",
      "Nom du dossier non enregistré",
      ({ session }) => session.renameFile("fa", "Nuit"),
    ],
    [
      "set_current_lens",
      "Lentille portée non enregistrée",
      ({ session }) => session.toggleWorn({ side: "OD", lens: LENS }, "OD", false),
    ],
  ])("by %s is reported as such, and changes nothing on screen", async (command, title, act) => {
    const fixture = setUp();
    const id = await fixture.openControl();
    const before = fixture.workspace.state;
    fixture.handlers[command] = () => ({ success: false });
    await act(fixture, id);
    expect(fixture.toasts).toEqual([`error: ${title} | Enregistrement refusé`]);
    expect(fixture.workspace.state).toEqual(before);
  });
});

describe("a calculation", () => {
  it("stays sent when it is edited, hands its new measures to its control, and cannot go before it", async () => {
    const { session, workspace, rows, toasts, setMeasure, openId } = setUp();
    await session.openWearerDetails(ANNE);
    await setMeasure("sphere", -3);
    const calculation = openId();
    const sentToOrvane = { fileId: "fa", at: "2024-05-10" };
    await session.rewriteLocalFile(calculation, { sentToOrvane });
    await session.createLocalFollowup({ OD: calculation }, "renewal");
    const renewal = openId();

    await session.openFileDetails(calculation);
    await session.openLocalCalc();
    const measures = normalise_measures({ sphere: -5, keratoAxis: 12 });
    const choices = { model: null, material: null, family: null, auto: false, overrides: {} };
    await session.saveLocalCalc({ OD: { ...choices, measures, lens: LENS } });
    expect(workspace.state.selectedFile).toMatchObject({ fileId: calculation, sentToOrvane });

    await session.openFileDetails(renewal);
    expect(rows.get(renewal)).toMatchObject({ data: { eyes: [{ sphere: -5, keratometryAxis: 12 }] } });
    await session.removeLocalFile(calculation);
    expect(toasts.at(-1)).toMatch(/^error: Calcul local non supprimé \| Il a 1 suivi .* son suivi\.$/);
    expect(rows.size).toBe(2);
  });
});

// The right eye's new map was stored under the calculation's old lens when the left one's was refused.
it("saves a calculation whose left map is refused with nothing of it written, and says why", async () => {
  const { session, workspace, rows, toasts, core, handlers, setMeasure, openId } = setUp({
    save_local_topography: () => ({ success: true }),
  });
  await session.openWearerDetails(ANNE);
  await setMeasure("sphere", -3);
  const calculation = openId();
  const before = structuredClone(rows.get(calculation));
  const update = handlers.update_local_file;
  handlers.update_local_file = (args) =>
    (args.topographies as JsonObject | undefined)?.OG
      ? { success: false, error: "Points de topographie invalides" }
      : update?.(args);
  await session.openLocalCalc();
  const opened = workspace.state.localCalc;
  if (!opened) throw new Error("no calculation window");
  workspace.set({
    localCalc: { ...opened, topos: { OD: { points: [{ a: 1, c: 7.8, m: 0 }] }, OG: { points: [] } } },
  });
  toasts.length = 0;
  const measures = normalise_measures({ sphere: -5 });
  const choices = { model: null, material: null, family: null, auto: false, overrides: {} };

  expect(await session.saveLocalCalc({ OD: { ...choices, measures, lens: LENS } })).toBe(false);
  expect(toasts).toEqual(["error: Calcul local non enregistré | Points de topographie invalides"]);
  expect(core.argsOf("save_local_topography")).toEqual([]);
  expect(rows.get(calculation)).toEqual(before);
  expect(workspace.state.localCalc).not.toBeNull();
});

it("keeps a calculation that a follow-up takes one eye from, whichever file the follow-up hangs on", async () => {
  const { session, rows, toasts, setMeasure, openId } = setUp({
    get_file_details: ({ fileId }) => ({
      success: true,
      fileId,
      eyes: [...EYES, { side: "OG", sphere: -1, lens: LENS }],
      notes: [],
    }),
  });
  await session.openWearerDetails(ANNE);
  await setMeasure("sphere", -3);
  const calculation = openId();
  // The right eye goes on with the platform file's lens, the left with the calculation's: its photos are
  // filed in the calculation's album.
  await session.createLocalFollowup({ OD: "fa", OG: calculation }, "renewal");
  const renewal = openId();
  expect(rows.get(renewal)).toMatchObject({ sourceFileId: "fa", data: { dossiers: { OG: calculation } } });

  await session.removeLocalFile(calculation);
  expect(toasts.at(-1)).toMatch(/^error: Calcul local non supprimé \| Il a 1 suivi .* son suivi\.$/);
  expect(rows.has(calculation)).toBe(true);
  await session.removeLocalFile(renewal);
  await session.removeLocalFile(calculation);
  expect(rows.size).toBe(0);
});

it("keeps a calculation while a follow-up that may take an eye from it cannot be read", async () => {
  const { session, handlers, rows, toasts, setMeasure, openId } = setUp();
  await session.openWearerDetails(ANNE);
  await setMeasure("sphere", -3);
  const calculation = openId();
  await session.createLocalFollowup({ OD: "fa" }, "renewal");
  const renewal = openId();
  const { get_local_file } = handlers;
  handlers.get_local_file = (args) =>
    args.id === renewal ? { success: false, error: "disque illisible" } : get_local_file(args);

  await session.removeLocalFile(calculation);
  expect(toasts.at(-1)).toMatch(
    /^error: Calcul local non supprimé \| Le suivi « Renouvellement du 10 mai » n'a pas pu être lu \(disque illisible\)/,
  );
  expect(rows.has(calculation)).toBe(true);
});

it("gives no topography to a calculation that cannot be read, and says so", async () => {
  const { session, workspace, core, handlers, toasts, setMeasure } = setUp();
  await session.openWearerDetails(ANNE);
  await setMeasure("sphere", -3);
  toasts.length = 0;
  handlers.get_local_file = () => ({ success: false });

  const adding = session.addFileTopography("OD", true);
  await vi.advanceTimersByTimeAsync(0);
  pickExam(workspace);
  await adding;
  expect(toasts).toEqual(["error: Topographie non importée | Dossier du poste illisible"]);
  expect(core.argsOf("save_local_topography")).toEqual([]);
});

/** Adds a Medmont exam, whose K of 43 is a power, to a calculation of wearer "a" made by an edit. */
async function addExamToCalculation() {
  const started = setUp({ save_local_topography: () => ({ success: true }) });
  const { session, workspace, toasts, setMeasure } = started;
  await session.openWearerDetails(ANNE);
  await setMeasure("sphere", -3);
  toasts.length = 0;
  const adding = session.addFileTopography("OD", true);
  await vi.advanceTimersByTimeAsync(0);
  pickExam(workspace);
  return { ...started, adding };
}

it("takes from a topography added to a calculation no K a typed one could not be, and says so", async () => {
  const { toasts, rows, openId, adding } = await addExamToCalculation();
  await adding;
  // The exam reads a K of 43, a power: as a radius, a typed Kf is taken from 5 to 11 mm.
  expect(toasts).toEqual([
    "info: Mesures de la topographie non reprises | OD : Kf 43 : valeur attendue entre 5 et 11",
    "success: Topographie OD ajoutée au dossier | Gardée sur ce poste avec le calcul.",
  ]);
  const eyes = (rows.get(openId())?.data as JsonObject | undefined)?.eyes;
  expect(eyes).toEqual([expect.objectContaining({ side: "OD", sphere: -3, hasTopography: true })]);
  expect(eyes).not.toContainEqual(expect.objectContaining({ kFlat: 43 }));
});

// The upload takes seconds, and the button stays until the file is read again: pressed meanwhile, it sent the
// same exam to the platform file a second time.
it("sends a topography to a platform file once when it is asked for again while it is sent", async () => {
  const sends: (() => void)[] = [];
  const send = () => {
    for (const each of sends) each();
  };
  const { session, workspace, core, toasts } = setUp({
    import_topos_to_file: () =>
      new Promise((resolve) =>
        sends.push(() => resolve({ success: true, topographies: [{ eye: "right", success: true }] })),
      ),
  });
  await session.openWearerDetails(ANNE);
  toasts.length = 0;
  const adding = session.addFileTopography("OD", true);
  await vi.advanceTimersByTimeAsync(0);
  pickExam(workspace);
  await vi.advanceTimersByTimeAsync(0);
  const again = session.addFileTopography("OD", true);
  await vi.advanceTimersByTimeAsync(0);
  // The fitter picks the exam again, should the question come.
  pickExam(workspace);
  await vi.advanceTimersByTimeAsync(0);
  send();
  await Promise.all([adding, again]);
  expect(core.argsOf("import_topos_to_file")).toHaveLength(1);
  expect(toasts).toEqual([expect.stringMatching(/^success: Topographie OD ajoutée au dossier/)]);
});

// The fitter reads them over the page of the wearer opened meanwhile: each says whose exam it was.
it("says whose file a topography sent with reservations was for, once another wearer is open", async () => {
  let send = () => {};
  const { session, workspace, toasts } = setUp({
    import_topos_to_file: () =>
      new Promise((resolve) => {
        send = () =>
          resolve({
            success: true,
            topographies: [{ eye: "right", success: true }],
            warnings: ["Mesures OD de l'examen non envoyées à Orvane : DIV 18"],
          });
      }),
  });
  await session.openWearerDetails(ANNE);
  toasts.length = 0;
  const adding = session.addFileTopography("OD", true);
  await vi.advanceTimersByTimeAsync(0);
  pickExam(workspace, "visionix");
  await vi.advanceTimersByTimeAsync(0);
  await session.openWearerDetails(BRUNO);
  send();
  await adding;
  expect(toasts).toEqual([
    expect.stringMatching(
      /^info: Topographie importée, avec des réserves \| Porteur : a a\nMesures OD .*DIV 18$/,
    ),
    expect.stringMatching(/^success: Topographie OD ajoutée au dossier \| Porteur : a a\n/),
  ]);
});

// The reservation stood over the other wearer's page as theirs, the success after it saying whose it was.
it("says whose calculation a topography's reservations are of once another wearer is open", async () => {
  const { session, toasts, adding } = await addExamToCalculation();
  await Promise.all([adding, session.openWearerDetails(BRUNO)]);
  expect(toasts).toEqual([
    expect.stringMatching(/^info: Mesures de la topographie non reprises \| Porteur : a a\nOD : Kf 43/),
    expect.stringMatching(/^success: Topographie OD ajoutée au dossier \| Porteur : a a\n/),
  ]);
});

// The fitter reads them over the page of the wearer opened meanwhile.
describe.each([
  ["a local calculation", "create_local_file", "Calcul local créé", "Calcul local non enregistré"],
  ["a free entry kept here", "create_local_file", "Saisie libre enregistrée", "Saisie libre non enregistrée"],
  ["a free entry sent to Orvane", "new_file_and_import", "Dossier créé sur Orvane", "Dossier non créé"],
])("%s stored once another wearer is open", (what, command, done, notDone) => {
  const entered = { model: catalogue()[0].id, material: "m", color: "c", values: {} };
  /** Opens the window on wearer "a", and answers its saving. */
  async function opened({ session }: ReturnType<typeof setUp>) {
    await session.openWearerDetails(ANNE);
    if (what === "a local calculation") {
      await session.openLocalCalc({ fresh: true });
      const measures = normalise_measures({ sphere: -3 });
      const choices = { model: null, material: null, family: null, auto: false, overrides: {} };
      return () => session.saveLocalCalc({ OD: { ...choices, measures, lens: LENS } });
    }
    session.openManualLens();
    return () => session.saveManualLens({ OD: entered }, what.endsWith("Orvane") ? "orvane" : "local");
  }

  it.each([
    ["done", { success: true, fileId: "fa2" }, done],
    ["failed", { success: false, error: "refus" }, notDone],
  ])("says whose it was when %s", async (_case, reply, title) => {
    const fixture = setUp();
    const { handlers, session, toasts } = fixture;
    const answer = handlers[command];
    handlers[command] = (args) => (reply.success && answer ? answer(args) : reply);
    const save = await opened(fixture);
    toasts.length = 0;
    await Promise.all([save(), session.openWearerDetails(BRUNO)]);
    expect(toasts).toEqual([expect.stringMatching(new RegExp(`^\\w+: ${title} \\| Porteur : a a\n`))]);
  });
});

it("sends only the complete lenses of a free entry, and says each reservation once", async () => {
  const failure = "Lentille OD non enregistrée : refus";
  const { session, core, toasts } = setUp({
    new_file_and_import: () => ({
      fileId: "fa",
      compute: [{ side: "OD", success: false, error: "refus" }],
      warnings: [failure, "écarts"],
    }),
  });
  const entered = { model: catalogue()[0].id, material: "m", values: {} };
  await session.openWearerDetails(ANNE);
  session.openManualLens(ANNE);
  toasts.length = 0;
  await session.saveManualLens({ OD: { ...entered, color: "c" }, OG: entered }, "orvane");
  expect(Object.keys(core.argsOf("new_file_and_import")[0].lenses ?? {})).toEqual(["OD"]);
  expect(toasts).toEqual([`info: Dossier créé, avec des réserves | ${failure}\nécarts`]);
});

// "Dossier non créé" stood over "le dossier a peut-être été créé", and the fitter sent it again.
it("does not title a free entry whose answer was lost as not made", async () => {
  const lost =
    "Orvane n'a pas répondu : le dossier a peut-être été créé. Rouvrez le porteur pour voir ses dossiers " +
    "avant de réessayer.";
  const { session, toasts } = setUp({ new_file_and_import: () => ({ success: false, error: lost }) });
  await session.openWearerDetails(ANNE);
  session.openManualLens(ANNE);
  toasts.length = 0;
  const entered = { model: catalogue()[0].id, material: "m", color: "c", values: {} };
  expect(await session.saveManualLens({ OD: entered }, "orvane")).toBe(false);
  expect(toasts).toEqual([`error: Création non confirmée par Orvane | ${lost}`]);
});
