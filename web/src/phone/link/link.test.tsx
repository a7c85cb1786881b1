import { act, fireEvent, render, renderHook, screen, waitFor } from "@testing-library/react";
import { beforeEach, expect, test, vi } from "vitest";
import { pc_send_photo, pc_session_info } from "@/core/commands/workstation-link";
import { SendPanel } from "../studio/PhotoPanels";
import type { RealPhoto } from "../studio/useRealPhoto";
import {
  addPhoto,
  connectSession,
  disconnectSession,
  retryPhoto,
  setSessionSide,
  useLink,
} from "./link-store";
import { parseSessionLink } from "./session-link";

vi.mock("@/core/commands/workstation-link");

const SESSION = `http://192.168.1.20:4000/p/${"aB".repeat(32)}`;
const file = new Blob(["photo"]);
const send = vi.mocked(pc_send_photo);

beforeEach(async () => {
  Object.assign(URL, { createObjectURL: () => "blob:photo", revokeObjectURL: () => {} });
  send.mockReset();
  vi.mocked(pc_session_info).mockResolvedValue({ label: "Léa", side: "OD", expiresInSeconds: 900 });
  disconnectSession();
  await connectSession(SESSION);
});

test.each([
  [` ${SESSION}\n`, SESSION],
  [`orvane://photos?u=${encodeURIComponent(SESSION)}`, SESSION],
  ["orvane://photos", null],
  [`${SESSION}/photo`, null],
  [`${SESSION}?side=OD`, null],
  [SESSION.replace("http", "https"), null],
])("the session in %j", (text, url) => expect(parseSessionLink(text)).toBe(url));

test("photos leave one at a time with the eye they were added under, and a retry waits its turn", async () => {
  const { result } = renderHook(useLink);
  let answer = () => {};
  send.mockRejectedValueOnce("Poste injoignable").mockImplementationOnce(
    () =>
      new Promise<void>((resolve) => {
        answer = resolve;
      }),
  );
  act(() => {
    addPhoto(file, undefined, "1");
    addPhoto(file, undefined, "2");
    setSessionSide("OG");
    addPhoto(file, undefined, "3");
  });
  const statuses = () => result.current.photos.map(({ status }) => status);
  await waitFor(() => expect(statuses()).toEqual(["sending", "sending", "failed"]));
  expect(send).toHaveBeenCalledTimes(2);

  act(() => retryPhoto(result.current.photos[2].id));
  answer();
  await waitFor(() => expect(statuses()).toEqual(["sent", "sent", "sent"]));
  expect(send.mock.calls.map(([, side, label]) => side + label)).toEqual(["OD1", "OD2", "OG3", "OD1"]);
  // The retry goes under the key of the first try, which the workstation may have stored: it files it once.
  const keys = send.mock.calls.map((call) => call[5]);
  expect(new Set(keys.slice(0, 3)).size).toBe(3);
  expect(keys[3]).toBe(keys[0]);
});

test("a failed connection says so, and leaves the session and its photos", async () => {
  addPhoto(file);
  expect(await connectSession("https://ailleurs.example")).toBe(false);
  expect(renderHook(useLink).result.current).toMatchObject({
    session: { url: SESSION },
    photos: [{ side: "OD" }],
    error: "Ce QR code n'est pas celui du poste Orvane.",
  });
});

test("the late answer to an earlier link does not replace the session of a later one", async () => {
  let answer = () => {};
  vi.mocked(pc_session_info).mockReturnValueOnce(
    new Promise((resolve) => {
      answer = () => resolve({ label: "François", side: "OG", expiresInSeconds: 900 });
    }),
  );
  const earlier = connectSession(SESSION.replace("1.20", "1.21"));
  await connectSession(SESSION);
  answer();
  expect(await earlier).toBe(false);
  expect(renderHook(useLink).result.current.session).toMatchObject({ url: SESSION, label: "Léa" });
});

test("the studio says that a photo is sent only once it is, and offers it again after a failure", async () => {
  send.mockRejectedValueOnce("Poste injoignable");
  const photo = { file, sentId: addPhoto(file) } as RealPhoto;
  render(<SendPanel photo={photo} side="OD" onQueued={() => {}} />);
  expect(screen.queryByText("Envoyée au poste")).toBeNull();
  await screen.findByText("Poste injoignable");
  fireEvent.click(screen.getByRole("button", { name: "Envoyer au poste · OD" }));
  await screen.findByRole("button", { name: "Envoyée au poste" });
});

const LEA = { id: "w1", name: "Léa Roux" };

// Two wearers named Léa Roux: the workstation tells them apart by their ids, and so does the phone.
const OTHER = "Le poste a ouvert le dossier d'un autre porteur.";
const UNKNOWN = "Le poste ne sait pas de quel porteur est le dossier qu'il a ouvert.";

test.each([
  { file: "w1", shown: LEA, sent: "w1", why: "" },
  { file: "w1", shown: { ...LEA, id: "w2" }, sent: null, why: OTHER },
  { file: null, shown: LEA, sent: null, why: UNKNOWN },
  { file: "w1", shown: undefined, sent: undefined, why: "" },
])(
  "a photo of $shown.id for a file of $file is sent naming $sent, or refused (null)",
  async ({ file: wearerId, shown, sent, why }) => {
    vi.mocked(pc_session_info).mockResolvedValueOnce({
      label: "Léa Roux · Adaptation",
      side: "OD",
      wearerId,
      expiresInSeconds: 900,
    });
    await connectSession(SESSION);
    const queued = vi.fn();
    render(<SendPanel photo={{ file } as RealPhoto} side="OG" wearer={shown} onQueued={queued} />);
    fireEvent.click(screen.getByRole("button", { name: "Envoyer au poste · OG" }));

    if (sent === null) {
      expect(screen.getByRole("button", { name: "Envoyer au poste · OG" })).toBeDisabled();
      expect(screen.getByRole("alert")).toHaveTextContent(
        `${why} Ouvrez sur le poste un dossier de ce porteur (Léa Roux), rouvrez « Téléphone » et scannez le nouveau QR code.`,
      );
      expect(addPhoto(file, "OG", "", shown?.id)).toBeNull();
      expect(renderHook(useLink).result.current.photos).toEqual([]);
      expect(queued).not.toHaveBeenCalled();
    } else {
      expect(queued).toHaveBeenCalledOnce();
      await waitFor(() =>
        expect(send.mock.calls).toEqual([
          [SESSION, "OG", "Studio fluo · photo de la fluo", expect.anything(), sent, expect.any(String)],
        ]),
      );
    }
  },
);

test("a photo of a made-up wearer of the demonstration stays on the phone, and says so", async () => {
  vi.mocked(pc_session_info).mockResolvedValueOnce({
    label: "Léa Roux · Adaptation",
    side: "OD",
    wearerId: "w1",
    expiresInSeconds: 900,
  });
  await connectSession(SESSION);
  const shown = { id: "demo-malo", name: "Malo KERVADEC", madeUp: true };
  render(<SendPanel photo={{ file } as RealPhoto} side="OD" wearer={shown} onQueued={() => {}} />);
  expect(screen.getByRole("button", { name: "Envoyer au poste · OD" })).toBeDisabled();
  expect(screen.getByRole("alert")).toHaveTextContent(
    "Porteur de démonstration : sa photo reste sur ce téléphone.",
  );
});
