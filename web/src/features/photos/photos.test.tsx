import { act, fireEvent, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, test, vi } from "vitest";
import { keepAttachments } from "@/core/commands/attachments";
import { installFakeCore } from "@/core/testing";
import { type AttachmentRecord, buildVevUderProtocol, shotLabel } from "@/domain/photos";
import { sampleMap } from "@/domain/topography/test-corneas";
import type { EyeRecord } from "@/domain/visits";
import { ToastCentre } from "@/ui/Toasts";
import { AttachmentsPanel } from ".";
import { PhotodocumentationDialog } from "./board/PhotodocumentationDialog";

const protocol = buildVevUderProtocol({ diagnostic: false, zurudIvuri: false });
const NASAL = "VevUder · 3/3 Bord en rétro-illumination · Nasal · lumière bleue";

const photo = (id: string): AttachmentRecord => ({
  id,
  side: "OD",
  filename: `${id}.jpg`,
  filePath: `/album/${id}.jpg`,
  fileType: "image/jpeg",
  fileSize: 2048,
  label: "",
  createdAt: "2026-03-01 10:00:00",
  followupId: null,
});

async function openPanel(
  attachments: AttachmentRecord[],
  handlers: Parameters<typeof installFakeCore>[0] = {},
) {
  const core = installFakeCore({ get_attachments: () => ({ success: true, attachments }), ...handlers });
  render(
    <ToastCentre>
      <AttachmentsPanel
        fileId="f1"
        side="OD"
        followupId="local_1"
        protocols={{ OD: protocol, OG: protocol }}
      />
    </ToastCentre>,
  );
  await screen.findByText("0/6 photos");
  return core;
}

describe("the attachments panel", () => {
  test("files dropped on a slot take its label, and each refusal is named", async () => {
    const core = await openPanel([], {
      add_attachment: ({ sourcePath }) => {
        if (sourcePath === "C:\\photos\\big.jpg") throw "Fichier trop volumineux (max 20 Mo)";
        return { success: true };
      },
    });
    await userEvent.click(screen.getByRole("radio", { name: "Bleue" }));
    const drop = { paths: ["C:\\photos\\big.jpg", "C:\\photos\\small.jpg"], x: 1, y: 1 };

    document.elementFromPoint = () => document.body;
    act(() => core.emit("files-dropped", drop));
    document.elementFromPoint = () => screen.getByRole("button", { name: "Nasal" });
    act(() => core.emit("files-dragged", drop));
    expect(screen.getByText("Déposer ici · œil droit")).toBeVisible();
    act(() => core.emit("files-dropped", drop));

    expect(await screen.findByText("big.jpg : Fichier trop volumineux (max 20 Mo)")).toBeVisible();
    expect(core.argsOf("add_attachment")).toEqual(
      drop.paths.map((sourcePath) => ({
        fileId: "f1",
        side: "OD",
        followupId: "local_1",
        label: NASAL,
        sourcePath,
      })),
    );
    expect(screen.queryByText(/Déposer ici/)).toBeNull();
  });

  test("a photo that loads neither from its file nor as a preview opens outside", async () => {
    const core = await openPanel([photo("broken")], {
      get_attachment_preview: () => ({ success: true, dataUrl: "data:image/jpeg;base64,AA==" }),
      open_attachment: () => ({ success: false, error: "Fichier introuvable" }),
    });
    // The album drawn first is the one the test before left: the photo comes with the read.
    fireEvent.error(await screen.findByRole("presentation"));
    const preview = await screen.findByRole("presentation");
    expect(preview).toHaveAttribute("src", "data:image/jpeg;base64,AA==");
    fireEvent.error(preview);

    await userEvent.click(screen.getByText("Ouvrir"));
    expect(await screen.findByText("Ouverture impossible")).toBeVisible();
    expect(core.argsOf("get_attachment_preview")).toHaveLength(1);
  });

  // Each on a file of its own: an album drawn again shows at once what it last held.
  test.each<[string, string | undefined, (string | null)[], string[]]>([
    ["f1", undefined, [null, null], ["Album J0"]],
    ["f2", "local_1", ["local_1"], []],
    ["f3", "local_1", [null], ["J7 · ce suivi", "Album J0"]],
  ])(
    "a panel of %s on follow-up %s holding photos of %j titles %j",
    async (fileId, followupId, owners, titles) => {
      installFakeCore({
        get_attachments: () => ({
          success: true,
          attachments: owners.map((owner, place) => ({ ...photo(`p${place}`), followupId: owner })),
        }),
        get_attachment_preview: () => ({ success: false }),
      });
      render(
        <ToastCentre>
          <AttachmentsPanel
            fileId={fileId}
            side="OD"
            followupId={followupId}
            albumLabel="Album J0"
            followupLabels={{ local_1: "J7" }}
          />
        </ToastCentre>,
      );
      expect(await screen.findByText(`${owners.length === 1 ? "p0" : "p1"}.jpg`)).toBeVisible();
      expect(screen.queryAllByRole("heading", { level: 4 }).map((title) => title.textContent)).toEqual(
        titles,
      );
    },
  );

  test("files refused once another file or wearer is shown say whose album they were for", async () => {
    const refusals: (() => void)[] = [];
    const core = installFakeCore({
      get_attachments: () => ({ success: true, attachments: [] }),
      add_attachment: () =>
        new Promise((_, refuse) => refusals.push(() => refuse("Fichier trop volumineux (max 20 Mo)"))),
    });
    const panel = <AttachmentsPanel fileId="f1" side="OD" owner="Martin Anne" />;
    const { rerender } = render(<ToastCentre>{panel}</ToastCentre>);
    const album = await screen.findByRole("region", { name: "Photos de l'œil droit" });
    document.elementFromPoint = () => album;
    act(() => core.emit("files-dropped", { paths: ["C:\\photos\\big.jpg"], x: 1, y: 1 }));
    await vi.waitFor(() => expect(refusals).toHaveLength(1));
    rerender(<ToastCentre>{null}</ToastCentre>);
    await act(async () => refusals[0]());
    expect(await screen.findByText(/big\.jpg : Fichier trop volumineux/)).toHaveTextContent(
      "Porteur : Martin Anne",
    );
  });

  test("an album drawn again shows at once what it last held, then what it holds now", async () => {
    let held = [photo("p0")];
    const core = installFakeCore({
      get_attachments: () => ({ success: true, attachments: held }),
      get_attachment_preview: () => ({ success: false }),
    });
    const panel = () => (
      <ToastCentre>
        <AttachmentsPanel fileId="f4" side="OG" />
      </ToastCentre>
    );
    const first = render(panel());
    expect(screen.queryByText("p0.jpg")).toBeNull();
    await screen.findByText("p0.jpg");
    first.unmount();

    held = [photo("p1"), photo("p0")];
    render(panel());
    expect(screen.getByText("p0.jpg")).toBeVisible();
    expect(screen.queryByText("p1.jpg")).toBeNull();
    expect(await screen.findByText("p1.jpg")).toBeVisible();
    expect(core.argsOf("get_attachments")).toEqual([
      { fileId: "f4", side: "OG" },
      { fileId: "f4", side: "OG" },
    ]);
  });

  test("a long album draws its first tiles at once, top first, then the others in their places", async () => {
    const ofTheFollowUp = { ...photo("visit"), followupId: "local_1" };
    const held = [...Array.from({ length: 30 }, (_, index) => photo(`p${index}`)), ofTheFollowUp];
    installFakeCore({ get_attachments: () => ({ success: true, attachments: held }) });
    keepAttachments("f5", "OD", held);
    render(
      <ToastCentre>
        <AttachmentsPanel
          fileId="f5"
          side="OD"
          followupId="local_1"
          followupLabels={{ local_1: "Contrôle" }}
        />
      </ToastCentre>,
    );

    const followUp = screen.getByRole("heading", { name: "Contrôle · ce suivi" })
      .parentElement as HTMLElement;
    expect(screen.getAllByRole("figure")).toHaveLength(12);
    expect(within(followUp).getByText("visit.jpg")).toBeVisible();
    expect(screen.getByText("p10.jpg")).toBeVisible();
    expect(screen.queryByText("p11.jpg")).toBeNull();
    expect(screen.queryByText(/Aucune photo/)).toBeNull();

    expect(await screen.findByText("p29.jpg")).toBeVisible();
    expect(screen.getAllByRole("figure")).toHaveLength(31);
  });

  test("the phone dialog follows its own file's photos, changes network, and closes its session", async () => {
    const networks = [
      { ip: "192.168.1.20", interface: "Wi-Fi", virtual: false },
      { ip: "10.8.0.2", interface: "wg0", virtual: true },
    ];
    const core = await openPanel([], {
      phone_upload_start: ({ ip }) => {
        const chosen = ip ?? networks[0].ip;
        return { url: `http://${chosen}:5000/p/secret`, qrSvg: "<svg/>", ip: chosen, networks };
      },
      phone_upload_stop: () => null,
    });
    await userEvent.click(screen.getByRole("button", { name: "Téléphone" }));
    const dialog = within(screen.getByRole("dialog"));

    for (const [fileId, side, label] of [
      ["f1", "OD", NASAL],
      ["f1", "OD", NASAL],
      ["f1", "OG", "libre"],
      ["f2", "OD", shotLabel(protocol, 2, 1)],
    ]) {
      await act(async () => core.emit("phone-photo", { fileId, side, label }));
    }
    expect(core.argsOf("get_attachments")).toHaveLength(3);
    const vpnNote = /le QR code donne l'adresse du réseau local, pas celle du VPN/;
    expect(dialog.getByText(vpnNote)).toBeVisible();

    // Once the VPN is chosen, the code holds its address: the note would say the opposite.
    await userEvent.selectOptions(dialog.getByRole("combobox"), "wg0 · 10.8.0.2 (VPN ou virtuel)");
    expect(await dialog.findByText("http://10.8.0.2:5000")).toBeVisible();
    expect(dialog.queryByText(vpnNote)).toBeNull();
    expect(dialog.getByRole("status")).toHaveTextContent("2 photos OD · 1 photo OG");
    expect(dialog.getAllByText(/^Bord en/).map((chip) => chip.textContent?.slice(-3))).toEqual([
      "1/4",
      "0/4",
    ]);
    expect(core.argsOf("phone_upload_stop")).toHaveLength(0);

    await userEvent.click(dialog.getByRole("button", { name: "Terminé" }));
    expect(core.argsOf("phone_upload_stop")).toHaveLength(1);
  });

  test("the phone's photos of the other eye go to that eye's album when it is another file's", async () => {
    const core = installFakeCore({
      get_attachments: () => ({ success: true, attachments: [] }),
      phone_upload_start: () => ({ url: "http://192.168.1.20:5000/p/secret", qrSvg: "<svg/>", networks: [] }),
      phone_upload_stop: () => null,
    });
    render(
      <ToastCentre>
        <AttachmentsPanel fileId="f1" side="OD" otherSideFileId="f9" followupId="local_1" />
      </ToastCentre>,
    );
    await userEvent.click(screen.getByRole("button", { name: "Téléphone" }));
    expect(core.argsOf("phone_upload_start")).toMatchObject([
      { fileId: "f1", side: "OD", otherSideFileId: "f9", followupId: "local_1" },
    ]);
    const dialog = within(screen.getByRole("dialog"));
    for (const [fileId, side] of [
      ["f1", "OD"],
      ["f9", "OG"],
      ["f1", "OG"],
      ["f9", "OD"],
    ]) {
      await act(async () => core.emit("phone-photo", { fileId, side, label: "" }));
    }
    expect(dialog.getByRole("status")).toHaveTextContent("1 photo OD · 1 photo OG");
  });

  // The page may open another file, or another follow-up of the series, by itself: the phone's photos must not
  // go on into the album of the one the dialog was opened on.
  test.each([
    ["another file", { fileId: "f2", followupId: null }],
    ["another follow-up of the series", { fileId: "f1", followupId: "local_2" }],
    ["the series' first file", { fileId: "f1", followupId: null }],
  ])("the phone's session ends when %s is shown", async (_shown, target) => {
    const core = installFakeCore({
      get_attachments: () => ({ success: true, attachments: [] }),
      phone_upload_start: () => ({ url: "http://192.168.1.20:5000/p/secret", qrSvg: "<svg/>", networks: [] }),
      phone_upload_stop: () => null,
    });
    const panel = (shown: { fileId: string; followupId: string | null }) => (
      <ToastCentre>
        <AttachmentsPanel side="OD" {...shown} />
      </ToastCentre>
    );
    const { rerender } = render(panel({ fileId: "f1", followupId: "local_1" }));
    await userEvent.click(screen.getByRole("button", { name: "Téléphone" }));
    expect(core.argsOf("phone_upload_start")).toMatchObject([{ fileId: "f1", followupId: "local_1" }]);
    rerender(panel(target));
    await act(async () => {});
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(core.argsOf("phone_upload_stop")).toHaveLength(1);
    expect(core.argsOf("phone_upload_start")).toHaveLength(1);
  });

  test("a comment longer than the 160 characters the album stores stays whole with its reason, unsaved", async () => {
    const core = await openPanel([{ ...photo("p0"), label: "à revoir" }], {
      get_attachment_preview: () => ({ success: false }),
      update_attachment_label: () => ({ success: true }),
    });
    await userEvent.click(await screen.findByRole("button", { name: "à revoir" }));
    const field = screen.getByRole("textbox", { name: "Commentaire" });
    // A pasted text of 170 characters, each an emoji of two UTF-16 units.
    fireEvent.change(field, { target: { value: "👁".repeat(170) } });
    await userEvent.type(field, "{Enter}");
    fireEvent.blur(field);
    expect(field).toHaveValue("👁".repeat(170));
    expect(field).toHaveAttribute("aria-invalid", "true");
    expect(screen.getByRole("alert")).toHaveTextContent("170 caractères : 160 au plus");
    expect(core.argsOf("update_attachment_label")).toEqual([]);
    fireEvent.change(field, { target: { value: "👁".repeat(160) } });
    expect(screen.queryByRole("alert")).toBeNull();
    await userEvent.type(field, "{Enter}");
    expect(core.argsOf("update_attachment_label")).toEqual([{ attachmentId: "p0", label: "👁".repeat(160) }]);
  });
});

test("the photodocumentation fetches older files three at a time, and gains their topographies", async () => {
  const fetched = new Set<unknown>();
  const answers: (() => void)[] = [];
  installFakeCore({
    get_attachments: ({ fileId }) => ({ success: true, attachments: fileId === "f0" ? [photo("a")] : [] }),
    get_topography_points: ({ fileId, side }) =>
      fileId === "f2" && (side === "OD" || fetched.has(fileId))
        ? { success: true, topography: { points: sampleMap(() => 43) } }
        : { success: false },
  });
  const loadEyes = vi.fn(async (id: string) => {
    if (id === "f0") throw "hors ligne";
    await new Promise<void>((resolve) => answers.push(resolve));
    fetched.add(id);
    return [];
  });
  const visits = ["f0", "f1", "f2", "f3", "f4"].map((id) => ({
    id,
    label: id,
    createdAt: null,
    local: false,
    parentId: null,
  }));
  render(
    <PhotodocumentationDialog
      wearerName="Martin Léa"
      knownFileIds={["f0"]}
      {...{ visits, loadEyes }}
      onClose={() => {}}
    />,
  );

  expect(await screen.findByText("Lentille non disponible")).toBeVisible();
  expect(answers).toHaveLength(3);
  answers[1]();
  expect(await screen.findByText("Martin Léa · 1 photo · 2 topographies")).toBeVisible();
  expect(loadEyes).toHaveBeenLastCalledWith("f4");
});

test("each pane names the lens worn at the visit its photo was taken at, for its eye", async () => {
  // The control's photos lie in the album of its file: the lens under them is the control's.
  installFakeCore({
    get_attachments: ({ fileId }) => ({
      success: true,
      attachments:
        fileId === "f1"
          ? [
              { ...photo("control"), followupId: "local_1" },
              photo("fitting"),
              { ...photo("left"), side: "OG" },
            ]
          : [],
    }),
    get_topography_points: () => ({ success: false }),
  });
  const lens = (model: string) => ({ type: "rigid", model, parameters: [] });
  const eyes: Record<string, EyeRecord[]> = {
    f1: [{ side: "OD", lens: lens("lens:rigid:vantor_k") }],
    local_1: [{ side: "OD", lens: lens("lens:nerio:ds") }],
  };
  render(
    <PhotodocumentationDialog
      wearerName="Martin Léa"
      visits={[
        { id: "local_1", label: "Contrôle 1 du 2 mars", createdAt: null, local: true, parentId: "f1" },
        { id: "f1", label: "Dossier 1", createdAt: null, local: false, parentId: null },
      ]}
      currentVisitId="local_1"
      knownFileIds={["f1"]}
      loadEyes={async (id) => eyes[id]}
      onClose={() => {}}
    />,
  );

  const pane = async (letter: string) =>
    within(await screen.findByRole("region", { name: `Panneau ${letter}` }));
  await userEvent.click(await screen.findByRole("radio", { name: "4 images" }));
  const [a, b, c] = await Promise.all(["A", "B", "C"].map(pane));
  expect(a.getByRole("heading", { level: 3 })).toHaveTextContent("control");
  expect(await a.findByText("NERIO DS")).toBeVisible();
  expect(b.getByRole("heading", { level: 3 })).toHaveTextContent("fitting");
  expect(b.getByText("Vantor K")).toBeVisible();
  expect(c.getByRole("heading", { level: 3 })).toHaveTextContent("left");
  expect(c.getByText("Pas de lentille dans ce dossier")).toBeVisible();
});
