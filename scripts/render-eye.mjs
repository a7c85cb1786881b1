// Draws the eye under blue light once, ahead of time, into the rasters that the pages ship and scale:
// its blurs cost a software rasteriser in proportion to the pixels they cover, at every first opening.
// Run after any change of eye.svg or eye-aperture-mask.svg: `node scripts/render-eye.mjs`.
import { createHash } from "node:crypto";
import { readFile, writeFile } from "node:fs/promises";
import { chromium } from "@playwright/test";

const folder = new URL("../web/src/views/fluorescein/", import.meta.url);
/**
 * Pixels across each raster, one picture per width. The screens keep the iris within three quarters of a
 * picture's side, so the largest covers, at a pixel ratio of 2, a picture of up to 970 CSS pixels with an iris
 * of 0.4737 of the drawing; the smallest spares the phone's miniatures the decoding of the largest.
 */
const WIDTHS = [768, 1536];

const sources = { eye: "eye.svg", aperture: "eye-aperture-mask.svg" };
/**
 * Lossy WebP is a thirtieth of PNG for the eye's soft gradients at no visible loss; the opening is black, and
 * WebP keeps its transparency without loss whatever the quality.
 */
const outputs = {
  eye: { file: "eye", type: "image/webp", quality: 0.92 },
  aperture: { file: "eye-aperture-mask", type: "image/webp", quality: 0.8 },
};

const sha256 = (text) => createHash("sha256").update(text).digest("hex");

async function render(page, svg, pixels, { type, quality }) {
  const base64 = await page.evaluate(
    async ({ svg, pixels, type, quality }) => {
      const image = new Image();
      image.src = `data:image/svg+xml;charset=utf-8,${encodeURIComponent(svg)}`;
      await image.decode();
      const canvas = document.createElement("canvas");
      canvas.width = canvas.height = pixels;
      canvas.getContext("2d").drawImage(image, 0, 0, pixels, pixels);
      const blob = await new Promise((resolve) => canvas.toBlob(resolve, type, quality));
      const bytes = new Uint8Array(await blob.arrayBuffer());
      let binary = "";
      for (const byte of bytes) binary += String.fromCharCode(byte);
      return btoa(binary);
    },
    { svg, pixels, type, quality },
  );
  return Buffer.from(base64, "base64");
}

const browser = await chromium.launch({ executablePath: "/usr/bin/chromium", args: ["--no-proxy-server"] });
try {
  const page = await browser.newPage();
  const record = { widths: WIDTHS, sources: {} };
  for (const [name, source] of Object.entries(sources)) {
    const svg = await readFile(new URL(source, folder), "utf8");
    const output = outputs[name];
    const rasters = WIDTHS.map((pixels) => `${output.file}-${pixels}.webp`);
    for (const [index, pixels] of WIDTHS.entries()) {
      const bytes = await render(page, svg, pixels, output);
      await writeFile(new URL(rasters[index], folder), bytes);
      console.log(`${rasters[index]}: ${pixels} × ${pixels}, ${bytes.length} bytes`);
    }
    record.sources[source] = { sha256: sha256(svg), rasters };
  }
  await writeFile(new URL("eye-rasters.json", folder), `${JSON.stringify(record, null, 2)}\n`);
} finally {
  await browser.close();
}
