import { writeFileSync } from "node:fs";
import { join } from "node:path";
import type { AttachmentRecord } from "@/domain/photos";
import type { AppWindow } from "./support/app-window";
import { expect, test } from "./support/fixtures";
import { albumOf, appLink, showPhoneCode, writePhoto } from "./support/photos";
import { ORTHO_K_CHILD, RIGID_WEARER, signIn } from "./support/practice";
import { chooseInMenu, signInAndOpen } from "./support/wearer";

async function openSession(app: AppWindow, fileId: string, label: string): Promise<string> {
  return appLink((await app.call<{ url: string }>("phone_upload_start", { fileId, side: "OD", label })).url);
}

const storedLabels = async (app: AppWindow, fileId: string) =>
  (await app.call<{ attachments: AttachmentRecord[] }>("get_attachments", { fileId })).attachments.map(
    ({ label }) => label,
  );

test("opened by a link beside the workstation, the phone fills the slots of a protocol", async ({
  app,
  phone,
}) => {
  await signInAndOpen(app, RIGID_WEARER);
  await chooseInMenu(app.page, "Nouveau", "Adaptation VevUder");
  await app.page.getByRole("tab", { name: "Évaluer" }).click();
  const album = albumOf(app.page, "OD");
  const link = await showPhoneCode(album);
  const photo = await writePhoto(app, "bord.jpg");

  phone.env.HOME = app.home;
  const page = await phone.startDemo(["autre://lien", link]);
  await expect(page.getByText("Lien valable encore 15 min")).toBeVisible();
  await phone.screenshot("session");
  await phone.press("Commencer · œil droit");
  await phone.screenshot("protocol-first");
  await phone.choosePhotos("Prendre la photo", photo);
  await phone.screenshot("protocol-photo");
  await phone.press("Valider");
  await phone.press("Passer");
  await phone.press("Bleue");
  for (const shot of ["Nasal · 1/4", "Temporal · 2/4", "Supérieur · 3/4", "Inférieur · 4/4"]) {
    await expect(page.getByText(shot)).toBeVisible();
    await phone.screenshot("protocol-edge");
    await phone.choosePhotos("Prendre la photo", photo);
    await phone.press("Valider");
  }
  await expect(page.getByText("5 photos sur 6 · 5 reçues par le poste")).toBeVisible();
  await phone.screenshot("protocol-end");
  await app.page.getByRole("button", { name: "Terminé" }).click();
  await expect(album).toContainText("5/6 photos");
  await expect(album.locator("[data-slot*=Temporal] img")).toBeAttached();

  await phone.press("Passer à l'œil gauche");
  await expect(page.getByText("Étape 1 sur 3")).toBeVisible();
});

test("a session replaced in mid-queue files nothing under the wrong wearer", async ({ app, phone }) => {
  await app.start();
  const photo = await writePhoto(app, "fluo.jpg");
  const page = await phone.startDemo([await openSession(app, "f1", "Léa")]);
  await expect(page.getByRole("heading", { name: "Léa" })).toBeVisible();

  // Holds the queue on its first photo.
  const resume = await page.evaluateHandle(() => {
    const decode = window.createImageBitmap;
    let release = () => {};
    const held = new Promise<void>((resolve) => {
      release = resolve;
    });
    window.createImageBitmap = (image: ImageBitmapSource) => held.then(() => decode(image));
    return release;
  });
  await phone.choosePhotos("Choisir dans la galerie", [photo, photo]);
  await expect(page.getByRole("listitem")).toHaveText(["OD · envoi…", "OD · envoi…"]);
  await phone.openLink(await openSession(app, "f2", "François"));
  await expect(page.getByRole("heading", { name: "François" })).toBeVisible();
  await resume.evaluate((release) => release());

  await phone.choosePhotos("Prendre une photo", photo);
  await expect(page.getByRole("listitem")).toHaveText(["OD · reçue"]);
  expect(await storedLabels(app, "f1")).toEqual([]);
  expect(await storedLabels(app, "f2")).toHaveLength(1);

  await openSession(app, "f3", "Chloé");
  await phone.choosePhotos("Prendre une photo", photo);
  await expect(page.getByRole("alert")).toContainText("Lien expiré");
  await expect(page.getByRole("list", { name: "Photos envoyées" })).toHaveText("OD · échecOD · reçue");
  await phone.screenshot("expired");
});

test("the studio files a wearer's fluorescein photo in their file alone", async ({ app, phone }) => {
  await signIn(app);
  for (const { id } of [ORTHO_K_CHILD, RIGID_WEARER]) await app.call("get_wearer_details", { wearerId: id });
  await phone.start();
  await phone.signIn();
  await phone.press("Continuer");
  await phone.openLink(await openSession(app, RIGID_WEARER.fileId, "François LEFÈVRE · Adaptation"));
  await phone.press("Porteurs");
  await phone.press(new RegExp(`^${ORTHO_K_CHILD.lastName} ${ORTHO_K_CHILD.firstName}`));
  await phone.press(/^OD /);
  await phone.press("Photo réelle");
  await phone.choosePhotos("Choisir dans la galerie", await writePhoto(phone, "fluo.jpg"));
  await phone.press("Valider le calage");

  const send = phone.button("Envoyer au poste · OD");
  await expect(send).toBeDisabled();
  await expect(phone.page.getByRole("alert")).toHaveText(
    `Le poste a ouvert le dossier d'un autre porteur. Ouvrez sur le poste un dossier de ce porteur (${ORTHO_K_CHILD.firstName} ${ORTHO_K_CHILD.lastName}), rouvrez « Téléphone » et scannez le nouveau QR code.`,
  );
  await phone.screenshot("studio-other-wearer");

  // The link opens on the photos tab; the studio waits under the wearers' tab as it was left.
  await phone.openLink(await openSession(app, ORTHO_K_CHILD.fileId, "Léa BÉRANGER · Adaptation"));
  await phone.press("Porteurs");
  await send.click();
  await expect(phone.button("Envoyée au poste")).toBeVisible();
  expect(await storedLabels(app, RIGID_WEARER.fileId)).toEqual([]);
  expect(await storedLabels(app, ORTHO_K_CHILD.fileId)).toEqual(["Studio fluo · photo de la fluo"]);
});

test("the camera reads the workstation's QR code", async ({ app, phone }) => {
  await app.start();
  const { qrSvg } = await app.call<{ qrSvg: string }>("phone_upload_start", { fileId: "f1", side: "OD" });
  const frame = await app.page.evaluate(async (svg) => {
    const code = Object.assign(new Image(), { src: `data:image/svg+xml,${encodeURIComponent(svg)}` });
    await code.decode();
    const canvas = Object.assign(document.createElement("canvas"), { width: 640, height: 480 });
    const context = canvas.getContext("2d") as CanvasRenderingContext2D;
    context.fillStyle = "#ccc";
    context.fillRect(0, 0, 640, 480);
    context.drawImage(code, 170, 90, 300, 300);
    return canvas.toDataURL("image/jpeg").split(",")[1];
  }, qrSvg);
  const film = join(phone.home, "camera.mjpeg");
  writeFileSync(film, Buffer.from(frame, "base64"));

  phone.env.QTWEBENGINE_CHROMIUM_FLAGS = `--disable-gpu --use-fake-device-for-media-stream --use-file-for-fake-video-capture=${film}`;
  const page = await phone.startDemo();
  // The code names the workstation's address on the network: the request goes over the loopback instead.
  await page.evaluate(() => {
    const bridge = window.veltra;
    if (!bridge) throw new Error("no bridge");
    const call = bridge.callCore;
    bridge.callCore = (envelope) => call(envelope.replace(/http:\/\/[\d.]+/, "http://127.0.0.1"));
  });
  await phone.press("Photos");
  await phone.press("Scanner le QR code du poste");
  await expect(page.getByRole("heading", { name: "Dossier ouvert sur le poste" })).toBeVisible();
  await expect(page.locator("video")).toHaveCount(0);
});
