import { createHash } from "node:crypto";
import { readFileSync } from "node:fs";
import { describe, expect, it } from "vitest";
import record from "./eye-rasters.json";

const here = new URL(".", import.meta.url);
const sha256 = (bytes: Buffer) => createHash("sha256").update(bytes).digest("hex");

describe("the eye's rasters", () => {
  it.each(Object.entries(record.sources))(
    "were drawn again after the last change of %s",
    (source, { sha256: drawnFrom, raster }) => {
      const hint = `${source} changed since ${raster} was drawn: run node scripts/render-eye.mjs`;
      expect(sha256(readFileSync(new URL(source, here))), hint).toBe(drawnFrom);
    },
  );

  it("are the pictures that the pages load", () => {
    const page = readFileSync(new URL("eye-backdrop.ts", here), "utf8");
    for (const { raster } of Object.values(record.sources)) expect(page).toContain(`from "./${raster}"`);
  });
});
