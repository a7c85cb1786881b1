import { execFileSync } from "node:child_process";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import type { Locator, Page } from "@playwright/test";
import jsQR from "jsqr";
import type { Side } from "@/domain/side";
import type { AppWindow } from "./app-window";

export const albumOf = (page: Page, side: Side): Locator =>
  page.getByRole("region", { name: `Photos de l'œil ${side === "OD" ? "droit" : "gauche"}` });

/** Draws a lens under fluorescein, with a white square in the top left corner, and saves it in the home folder. */
export async function writePhoto(app: AppWindow, name: string, width = 1200, height = 900): Promise<string> {
  const type = name.endsWith(".png") ? "image/png" : "image/jpeg";
  const url = await app.page.evaluate(
    ({ width, height, type, seed }) => {
      const canvas = Object.assign(document.createElement("canvas"), { width, height });
      const context = canvas.getContext("2d") as CanvasRenderingContext2D;
      const [x, y] = [width / 2 + (seed % 7) * 9, height / 2];
      const rings = context.createRadialGradient(x, y, 0, x, y, height * 0.45);
      const colours = ["#04121e", "#06251f", "#58e070", "#0c3a2a", "#08222c", "#7cf08a", "#0a1c5e"];
      for (const [index, colour] of colours.entries()) rings.addColorStop(index / 6, colour);
      context.fillStyle = rings;
      context.fillRect(0, 0, width, height);
      context.fillStyle = "#fff";
      context.fillRect(0, 0, height / 10, height / 10);
      return canvas.toDataURL(type, 0.9);
    },
    { width, height, type, seed: name.length },
  );
  const path = join(app.home, name);
  writeFileSync(path, Buffer.from(url.split(",")[1], "base64"));
  return path;
}

/** Marks a JPEG as a phone held upright would: turned a quarter clockwise, with its place and its maker. */
export function tagAsFromPhone(path: string): void {
  const tags = ["-Orientation#=6", "-GPSLatitude=48.85", "-GPSLatitudeRef=N", "-Make=Phone", "-Comment=Léa"];
  execFileSync("exiftool", ["-q", "-overwrite_original", ...tags, path]);
}

/** The size of a picture as a browser shows it, and whether the white square has gone to the top right. */
export function lookAt(page: Page, jpeg: Buffer) {
  return page.evaluate(async (base64) => {
    const image = Object.assign(new Image(), { src: `data:image/jpeg;base64,${base64}` });
    await image.decode();
    const { naturalWidth: width, naturalHeight: height } = image;
    const context = document.createElement("canvas").getContext("2d") as CanvasRenderingContext2D;
    context.drawImage(image, 20 - width, -20);
    return { width, height, turned: context.getImageData(0, 0, 1, 1).data[0] > 240 };
  }, jpeg.toString("base64"));
}

export async function decodeQrCode(picture: Locator): Promise<string> {
  const size = 246;
  const pixels = await picture.evaluate(async (image: HTMLImageElement, side) => {
    await image.decode();
    const canvas = Object.assign(document.createElement("canvas"), { width: side, height: side });
    const context = canvas.getContext("2d") as CanvasRenderingContext2D;
    context.drawImage(image, 0, 0, side, side);
    return [...context.getImageData(0, 0, side, side).data];
  }, size);
  return jsQR(Uint8ClampedArray.from(pixels), size, size)?.data ?? "";
}

/** The link that opens the app on a session, which is reached over the loopback. */
export function appLink(sessionUrl: string): string {
  const url = new URL(sessionUrl);
  url.hostname = "127.0.0.1";
  return `orvane://photos?u=${encodeURIComponent(url.href)}`;
}

/** Shows the QR code of an album, and gives the link that it stands for. */
export async function showPhoneCode(album: Locator): Promise<string> {
  await album.getByRole("button", { name: "Téléphone", exact: true }).click();
  return appLink(await decodeQrCode(album.page().getByAltText("QR code d'envoi")));
}
