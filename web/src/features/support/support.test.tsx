import { act, renderHook, screen, waitFor } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { installFakeCore } from "@/core/testing";
import { type Composition, NO_MASK, newTicketDraft, USUAL_CONTENT } from "@/domain/support";
import { aConsultation, aFile } from "@/domain/support/test-support";
import { buildVisitTree, platformFileEyes } from "@/domain/visits";
import { ToastCentre } from "@/ui/Toasts";
import { useServiceList } from "./lists/useServiceList";
import { build_package } from "./package/build-package";
import { read_family } from "./package/read-consultations";
import { ShareSender } from "./package/share-sender";
import { useSending } from "./share-window/useSending";
import { TicketDraftProvider, useTicketDraft } from "./tickets/useTicketDraft";

const auth = vi.hoisted(() => ({ authStatus: { authenticated: true, username: "camille" } }));
vi.mock("@/features/account", () => ({ useAuth: () => auth }));

const prepared = (path: unknown, contentType = "image/jpeg") => ({
  success: true,
  path,
  contentType,
  sizeBytes: 10,
  sha256: "00",
});

it("asks for a list once at a time, and drops the answer that comes after a sign-out", async () => {
  let answer = (_: { id: string }[]) => {};
  const load = vi.fn(
    () =>
      new Promise<{ id: string }[]>((resolve) => {
        answer = resolve;
      }),
  );
  const { result, rerender } = renderHook(() => useServiceList(load, ""));
  await act(() => result.current.refresh());
  expect(load).toHaveBeenCalledOnce();

  auth.authStatus = { authenticated: false, username: "" };
  rerender();
  await act(async () => answer([{ id: "t1" }]));
  expect(result.current).toMatchObject({ items: [], loaded: false, refreshing: false });
});

it("gives each attachment and topography to one consultation", async () => {
  const [family] = buildVisitTree({
    files: [{ id: "f1" }, { id: "f1-1", followUpOf: "f1" }],
    localFiles: [
      { id: "local_1", sourceFileId: "f1", kind: "control", createdAt: "2025-03-12", motif: null },
    ],
  });
  const album = [
    aFile("own"),
    aFile("control", { followupId: "local_1" }),
    aFile("orphan", { followupId: "gone" }),
  ];
  const core = installFakeCore({
    get_attachments: ({ fileId, side }) => ({
      success: true,
      attachments: fileId === "f1" && side === "OD" ? album : [],
    }),
    get_topography_points: () => ({ success: true, topography: { points: [{}] } }),
    get_local_file: () => ({ success: true, file: { data: { sourceFileId: "f1", eyes: [{ side: "OD" }] } } }),
  });
  const loadEyes = async (fileId: string) =>
    platformFileEyes({ fileId, topoFileId: "f1", notes: [], eyes: [{ side: "OD", hasTopography: true }] });

  const read = await read_family(family, loadEyes, "2025-03-05");
  expect(
    read.map(({ kind, wear, files, eyes }) => [kind, wear, files.map(({ id }) => id), Boolean(eyes[0].topo)]),
  ).toEqual([
    ["dossier", null, ["own", "orphan"], true],
    ["followup", null, [], false],
    ["control", "7 jours de port", ["control"], false],
  ]);
  expect(core.argsOf("get_attachments")).toHaveLength(4);
  await expect(read_family(family, async () => null)).rejects.toBe("Le dossier n'a pas pu être lu.");
});

it("gives a control's photo, kept in the album of the follow-up it was made on, to the control alone", async () => {
  const [family] = buildVisitTree({
    files: [{ id: "f1" }, { id: "f1-1", followUpOf: "f1" }],
    localFiles: [
      { id: "local_1", sourceFileId: "f1-1", kind: "control", createdAt: "2025-03-12", motif: null },
    ],
  });
  const albums: Record<string, ReturnType<typeof aFile>[]> = {
    "f1-1": [aFile("visit"), aFile("control", { followupId: "local_1" })],
  };
  installFakeCore({
    get_attachments: ({ fileId, side }) => ({
      success: true,
      attachments: side === "OD" ? (albums[String(fileId)] ?? []) : [],
    }),
    get_topography_points: () => ({ success: true, topography: null }),
    get_local_file: () => ({
      success: true,
      file: { data: { sourceFileId: "f1-1", eyes: [{ side: "OD" }] } },
    }),
  });
  const loadEyes = async (fileId: string) =>
    platformFileEyes({ fileId, topoFileId: fileId, notes: [], eyes: [{ side: "OD", hasTopography: false }] });

  const read = await read_family(family, loadEyes);
  expect(read.map(({ kind, files }) => [kind, files.map(({ id }) => id)])).toEqual([
    ["dossier", []],
    ["followup", ["visit"]],
    ["control", ["control"]],
  ]);
});

it("skips what cannot travel and goes on", async () => {
  const replies: Record<string, object> = {
    heic: prepared("heic", "video/mp4"),
    broken: { success: false, error: "Photo illisible" },
    good: prepared("good"),
  };
  installFakeCore({ prepare_share_attachment: ({ filePath }) => replies[String(filePath)] });
  const files = [
    aFile("heic"),
    aFile("broken"),
    aFile("word", { kind: "unsupported" }),
    aFile("pdf", { kind: "document" }),
    aFile("good"),
  ];
  const built = await build_package([aConsultation("f1", { files })], USUAL_CONTENT, NO_MASK, () => {});
  expect(built.files).toMatchObject([
    { path: "good", label: "Photo", consultationId: "c1", capturedAt: "2025-03-12T13:05:00.000Z" },
  ]);
  expect(built.skipped).toEqual([
    "Photo OD · Dossier 1 : Format non pris en charge par le partage",
    "Photo OD · Dossier 1 : Photo illisible",
  ]);
});

describe("the sending of a share", () => {
  const root = aConsultation("f1", { files: [aFile("a"), aFile("b")] });
  const composition: Composition = {
    wearer: { id: "w1", firstName: "Léa", lastName: "Béranger" },
    root,
    fittedOn: null,
    scope: "dossier",
    consultations: [root],
    content: USUAL_CONTENT,
    includeName: false,
    message: "Question",
    worn: { OD: null, OG: null },
  };
  const clientIdOf = (share: unknown) => (share as { clientId: string }).clientId;
  const service = (handlers: Parameters<typeof installFakeCore>[0]) =>
    installFakeCore({
      prepare_share_attachment: ({ filePath }) => prepared(filePath),
      create_share: ({ share }) => ({ success: true, share: { id: clientIdOf(share) } }),
      upload_share_file: () => ({ success: true }),
      ...handlers,
    });

  it("stops before the next element when it is cancelled while preparing", async () => {
    const core = service({});
    const sender = new ShareSender();
    const outcome = await sender.send(
      composition,
      (progress) => "element" in progress && progress.element && sender.close(),
    );
    expect(outcome).toBeNull();
    expect(core.argsOf("prepare_share_attachment")).toHaveLength(1);
    expect(core.argsOf("create_share")).toEqual([]);
  });

  it("replaces the share, but not its files, when the question changes after a failure", async () => {
    const core = service({ upload_share_file: () => ({ success: false }) });
    const sender = new ShareSender();
    for (const message of ["Question", " Question ", "Autre"]) {
      await expect(sender.send({ ...composition, message }, () => {})).rejects.toBe("Photo : envoi refusé");
    }
    const [first, second, third] = core.argsOf("create_share").map(({ share }) => clientIdOf(share));
    expect([second === first, third === first]).toEqual([true, false]);
    expect(core.argsOf("withdraw_share")).toEqual([{ id: first }]);
    expect(core.argsOf("prepare_share_attachment")).toHaveLength(2);
  });

  it("tells of every element left out, beyond the ones it names", async () => {
    service({
      prepare_share_attachment: ({ filePath }) =>
        filePath === "a" ? prepared("a") : { success: false, error: "Fichier illisible" },
      submit_share: () => ({ success: true, share: { reference: "P-12" } }),
    });
    const files = ["a", "b", "c", "d", "e", "f", "g", "h", "i"].map((path) => aFile(path, { label: path }));
    const crowded = aConsultation("f1", { files });
    const { result } = renderHook(() => useSending(() => {}), { wrapper: ToastCentre });
    await act(() => result.current.send({ ...composition, root: crowded, consultations: [crowded] }));
    const told = await screen.findByText(/^Photo OD · Dossier 1 : Fichier illisible/);
    expect(told.textContent?.split("\n")).toEqual([
      ...Array(6).fill("Photo OD · Dossier 1 : Fichier illisible"),
      "et 2 autres",
    ]);
  });

  it("withdraws a share whose creation was never answered", async () => {
    const core = service({
      create_share: () => ({ success: false }),
      get_shares: () => ({
        success: true,
        shares: [{ id: "s1", clientId: clientIdOf(core.argsOf("create_share")[0].share) }],
      }),
    });
    const sender = new ShareSender();
    await expect(sender.send(composition, () => {})).rejects.toBe("Partage refusé");
    sender.close();
    await waitFor(() => expect(core.argsOf("withdraw_share")).toEqual([{ id: "s1" }]));
  });
});

describe("a ticket's draft", () => {
  const signedIn = (username: string) => {
    auth.authStatus = { authenticated: true, username };
  };
  const typed = (title: string) => ({
    ...newTicketDraft({ fileRef: "f7", fileLabel: "Dossier du 12/03/2026" }),
    title,
  });

  it("is offered to the fitter who began it alone, and waits for them while another writes theirs", () => {
    localStorage.removeItem("ticketDraft");
    signedIn("dominique");
    const { result, rerender } = renderHook(() => useTicketDraft(), { wrapper: TicketDraftProvider });
    act(() => result.current[1](typed("La commande oublie l'OG")));

    signedIn("camille");
    rerender();
    expect(result.current[0]).toBeNull();
    act(() => result.current[1](typed("Tri des porteurs")));
    expect(result.current[0]).toMatchObject({ title: "Tri des porteurs", writer: "camille" });

    signedIn("dominique");
    rerender();
    expect(result.current[0]).toMatchObject({ title: "La commande oublie l'OG", fileRef: "f7" });
    act(() => result.current[1](null));
    signedIn("camille");
    rerender();
    expect(result.current[0]?.title).toBe("Tri des porteurs");
    expect(JSON.parse(localStorage.getItem("ticketDraft") ?? "")).toHaveLength(1);
  });

  it("kept from before drafts named their writer, is taken up by whoever signs in", () => {
    localStorage.setItem("ticketDraft", JSON.stringify(typed("Export lent")));
    signedIn("camille");
    const { result } = renderHook(() => useTicketDraft(), { wrapper: TicketDraftProvider });
    expect(result.current[0]?.title).toBe("Export lent");
    act(() => result.current[1]((draft) => draft && { ...draft, description: "Depuis lundi" }));
    expect(result.current[0]).toMatchObject({ title: "Export lent", writer: "camille" });
  });
});
