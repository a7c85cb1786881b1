import { execFileSync, spawn } from "node:child_process";
import { readFileSync, writeFileSync } from "node:fs";
import { networkInterfaces } from "node:os";
import { join } from "node:path";
import { chromium, devices } from "@playwright/test";
import type { PhoneUploadSession } from "@/core/commands/phone-upload";
import type { AttachmentRecord } from "@/domain/photos";
import type { AppWindow } from "./support/app-window";
import { holdingSystemClipboard } from "./support/clipboard";
import { expect, test } from "./support/fixtures";
import { albumOf, decodeQrCode, lookAt, tagAsFromPhone, writePhoto } from "./support/photos";
import { ORTHO_K_CHILD, signIn, UNFITTED_WEARER } from "./support/practice";
import { chooseInMenu, openWearer, signInAndOpen } from "./support/wearer";

const stored = async (app: AppWindow, fileId: string) =>
  (await app.call<{ attachments: AttachmentRecord[] }>("get_attachments", { fileId })).attachments;

async function writeVideo(app: AppWindow): Promise<string> {
  const bytes = await app.page.evaluate(async () => {
    const canvas = document.createElement("canvas");
    const context = canvas.getContext("2d") as CanvasRenderingContext2D;
    const recorder = new MediaRecorder(canvas.captureStream(), { mimeType: "video/webm" });
    recorder.start();
    for (let frame = 0; frame < 20; frame++) {
      context.fillStyle = `hsl(${130 + frame}, 60%, 30%)`;
      context.fillRect(0, 0, canvas.width, canvas.height);
      await new Promise((resolve) => setTimeout(resolve, 40));
    }
    const film = new Promise<BlobEvent>((resolve) => recorder.addEventListener("dataavailable", resolve));
    recorder.stop();
    return [...new Uint8Array(await (await film).data.arrayBuffer())];
  });
  const path = join(app.home, "clignement.webm");
  writeFileSync(path, Uint8Array.from(bytes));
  return path;
}

test("an album takes files, shows them large, and keeps comments", async ({ app }) => {
  await signInAndOpen(app, UNFITTED_WEARER);
  const { page } = app;
  const album = albumOf(page, "OD");
  const report = join(app.home, "compte rendu.pdf");
  writeFileSync(report, "%PDF-1.7");
  const rotated = await writePhoto(app, "fluo.jpg");
  tagAsFromPhone(rotated);
  const files = [rotated, await writeVideo(app), report, join(app.home, "absent.jpg")];
  await app.answerShell("pick_files", files);
  await album.getByRole("button", { name: /^Aucune photo/ }).click();

  await expect(app.toasts).toContainText("absent.jpg : Fichier source introuvable");
  await expect(album.getByRole("figure")).toHaveCount(3);
  await expect(album.locator("img")).toHaveJSProperty("naturalHeight", 320); // A thumbnail, and upright.

  const photo = album.getByRole("figure").filter({ hasText: "fluo.jpg" });
  await photo.getByRole("button", { name: "Commentaire…" }).click();
  await page.keyboard.type("Bon centrage\n");
  await photo.getByRole("button", { name: "Bon centrage" }).click();
  await page.keyboard.type(" ou pas");
  await page.keyboard.press("Escape");
  await app.screenshot("album");
  // A pasted comment longer than the album keeps stays whole, told, and unsaved.
  await photo.getByRole("button", { name: "Bon centrage" }).click();
  await photo.getByRole("textbox", { name: "Commentaire" }).fill("Bulle ".repeat(30));
  await page.keyboard.press("Enter");
  await expect(photo.getByRole("alert")).toHaveText("180 caractères : 160 au plus");
  await app.screenshot("album-comment-refused", undefined, photo);
  await page.keyboard.press("Escape");
  await expect(photo.getByRole("button", { name: "Bon centrage" })).toBeVisible();

  await photo.getByTitle("Agrandir").click();
  const enlarged = page.getByRole("dialog");
  await expect(enlarged).toContainText(/fluo.jpg · \d\/2 · œil droitBon centrage$/);
  await expect(enlarged.getByRole("img", { name: "Bon centrage" })).toHaveJSProperty("naturalHeight", 1200);
  await app.screenshot("album-enlarged");
  await page.keyboard.press("ArrowRight");
  await expect(enlarged.locator("video")).toHaveJSProperty("ended", true);
  await page.keyboard.press("Escape");

  await album
    .getByRole("figure")
    .filter({ hasText: "PDF" })
    .getByRole("button", { name: "Supprimer" })
    .click();
  await page.getByRole("alertdialog").getByRole("button", { name: "Supprimer" }).click();
  await expect(album.getByRole("figure")).toHaveCount(2);
  expect((await stored(app, UNFITTED_WEARER.fileId)).map(({ label }) => label).sort()).toEqual([
    "",
    "Bon centrage",
  ]);
});

test("the system clipboard's picture goes to the eye under the pointer", async ({ app }) => {
  await signInAndOpen(app, UNFITTED_WEARER);
  const album = albumOf(app.page, "OG");
  await album.getByRole("button", { name: "Coller", exact: true }).click();
  await expect(app.toasts).toContainText("Le presse-papiers ne contient pas d'image");

  const picture = await writePhoto(app, "capture.png", 640, 480);
  await holdingSystemClipboard(async () => {
    const owner = spawn("xclip", ["-quiet", "-selection", "clipboard", "-t", "image/png", picture]);
    try {
      await expect(() =>
        execFileSync("xclip", ["-o", "-selection", "clipboard", "-t", "image/png"]),
      ).toPass();
      await album.hover();
      await app.page.keyboard.press("Control+v");
      await expect(album.locator("img")).toHaveJSProperty("naturalWidth", 320);
    } finally {
      owner.kill();
    }
  });
  expect(await stored(app, UNFITTED_WEARER.fileId)).toMatchObject([{ side: "OG", fileType: "image/png" }]);
});

test("the machine's own adapters are the ones offered to the phone", async ({ app }) => {
  const own = Object.values(networkInterfaces())
    .flatMap((addresses) => addresses ?? [])
    .filter(
      ({ family, internal, address }) => family === "IPv4" && !internal && !address.startsWith("169.254."),
    )
    .map(({ address }) => address);
  app.networks = null;
  await app.start();
  const offered = await app.call<PhoneUploadSession>("phone_upload_start", { fileId: "f1", side: "OD" }).then(
    ({ networks }) => networks.map(({ ip }) => ip),
    () => [],
  );
  expect(new Set(offered)).toEqual(new Set(own));
});

test("a phone scans the code and sends photos of both eyes", async ({ app }) => {
  app.networks = { Tailscale: "10.8.0.2", "Wi-Fi": "192.168.1.20" };
  await signInAndOpen(app, UNFITTED_WEARER);
  const large = await writePhoto(app, "large.jpg", 4000, 3000);
  tagAsFromPhone(large);
  const small = await writePhoto(app, "small.png", 800, 600);
  const text = join(app.home, "texte.jpg");
  writeFileSync(text, "pas une image");

  await albumOf(app.page, "OG").getByRole("button", { name: "Téléphone", exact: true }).click();
  const dialog = app.page.getByRole("dialog", { name: "Photos depuis le téléphone" });
  await expect(dialog).toContainText("http://192.168.1.20:");
  await dialog.getByLabel("Réseau du poste").selectOption("Tailscale · 10.8.0.2 (VPN ou virtuel)");
  await expect(dialog).toContainText("http://10.8.0.2:");
  const url = new URL(await decodeQrCode(dialog.getByAltText("QR code d'envoi")));
  await expect(dialog).toContainText(url.origin);
  url.hostname = "127.0.0.1";

  const browser = await chromium.launch({ executablePath: "/usr/bin/chromium", args: ["--no-proxy-server"] });
  try {
    const phone = await browser.newPage(devices["Pixel 7"]);
    await phone.goto(url.href);
    await phone.getByLabel("Prendre une photo").setInputFiles(large);
    await phone.getByRole("button", { name: "Œil droit" }).click();
    await phone.getByLabel("Choisir dans la galerie").setInputFiles([small, text, small]);
    await expect(phone.getByRole("listitem")).toHaveText([
      "OD · reçue",
      "Format non pris en charge (JPEG ou PNG)",
      "OD · reçue",
      "OG · reçue",
    ]);
    await expect(dialog.getByRole("status")).toHaveText("2 photos OD · 1 photo OG");
    await app.screenshot("phone-dialog");
    if (process.env.SCREENSHOTS)
      await phone.screenshot({ path: join(process.env.SCREENSHOTS, "phone-upload.png") });

    await dialog.getByRole("button", { name: "Terminé" }).click();
    await expect(albumOf(app.page, "OD").getByRole("figure")).toHaveCount(2);
    await expect(albumOf(app.page, "OG").getByRole("figure")).toHaveCount(1);
    const [right, , left] = await stored(app, UNFITTED_WEARER.fileId);
    expect(await lookAt(app.page, readFileSync(left.filePath))).toEqual({
      width: 1920,
      height: 2560,
      turned: true,
    });
    expect(await lookAt(app.page, readFileSync(right.filePath))).toEqual({
      width: 800,
      height: 600,
      turned: false,
    });

    await phone.getByLabel("Prendre une photo").setInputFiles(small);
    await expect(phone.getByRole("listitem").first()).toHaveText("Poste injoignable");
  } finally {
    await browser.close();
  }
  expect(app.journal()).not.toContain(url.pathname.slice(3));
});

test("a photo prepared for a share still stands upright, and tells nothing of where it was taken", async ({
  app,
}) => {
  await app.start();
  const sourcePath = await writePhoto(app, "phone.jpg");
  tagAsFromPhone(sourcePath);
  const { filePath } = await app.call("add_attachment", { fileId: "f1", side: "OD", label: "", sourcePath });
  const { path } = await app.call<{ path: string }>("prepare_share_attachment", { filePath });

  const tagsOf = (file: string) =>
    execFileSync("exiftool", ["-S", "-n", "-EXIF:all", "-GPSLatitude", "-Comment", file]).toString();
  expect(tagsOf(sourcePath)).toContain("GPSLatitude: 48.85");
  expect(tagsOf(path)).toBe("Orientation: 6\n");
  expect(await lookAt(app.page, readFileSync(path))).toEqual({ width: 900, height: 1200, turned: true });
});

test("the photodocumentation compares an eye from one visit to another", async ({ app }) => {
  await signIn(app);
  for (const [fileId, label] of [
    ["f1", "Pose"],
    ["f1-2", "Un mois"],
    ["f1-3", "Trois mois"],
  ]) {
    await app.call("add_attachment", {
      fileId,
      label,
      side: "OD",
      sourcePath: await writePhoto(app, `${label}.jpg`),
    });
  }
  await openWearer(app.page, ORTHO_K_CHILD);
  const { page } = app;
  await chooseInMenu(page, "Outils", "Photodocumentation");

  const dialog = page.getByRole("dialog", { name: "Photodocumentation" });
  const pane = (letter: string) => dialog.getByRole("region", { name: `Panneau ${letter}` });
  await expect(dialog).toContainText("Béranger Léa · 3 photos · 8 topographies");
  await expect(pane("A").getByRole("heading")).toHaveText("Trois mois");
  await expect(pane("B").getByRole("heading")).toHaveText("Un mois");

  await pane("A").getByRole("figure").dblclick();
  await expect(pane("B").getByTitle("Taille d'origine")).toHaveText("250 %");
  await page.mouse.down();
  await page.mouse.move(0, 0);
  await page.mouse.up();
  await expect(pane("B").getByRole("img")).toHaveAttribute("style", /translate\(-\d{3}/);
  await pane("A").getByRole("button", { name: "Réglages" }).click();
  await pane("A").getByRole("button", { name: "Faire ressortir la fluo" }).click();
  await expect(pane("B").getByRole("img")).toHaveCSS("filter", "brightness(1.2) contrast(1.4) saturate(1.5)");
  await app.screenshot("photodoc-two");
  await page.keyboard.press("Escape");

  await page.keyboard.press("ArrowUp");
  await expect(pane("A").getByRole("img", { name: "Topographie OD" })).toBeVisible();
  await dialog.getByRole("radio", { name: "4 images" }).click();
  await dialog.getByRole("button", { name: "Pose" }).click({ button: "right" });
  await expect(pane("B").getByRole("heading")).toHaveText("Pose");
  await app.screenshot("photodoc-four");
  await page.keyboard.press("Escape");
  await expect(dialog).toBeHidden();
});
