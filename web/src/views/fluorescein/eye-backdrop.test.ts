import { describe, expect, it } from "vitest";
import eye from "./eye.svg?raw";
import aperture from "./eye-aperture-mask.svg?raw";
import page from "./eye-backdrop.ts?raw";
import record from "./eye-rasters.json";

const drawings: Record<string, string> = { "eye.svg": eye, "eye-aperture-mask.svg": aperture };

async function sha256(text: string): Promise<string> {
  const digest = await crypto.subtle.digest("SHA-256", new TextEncoder().encode(text));
  return [...new Uint8Array(digest)].map((byte) => byte.toString(16).padStart(2, "0")).join("");
}

describe("the eye's rasters", () => {
  it.each(Object.entries(record.sources))(
    "were drawn again after the last change of %s",
    async (source, { sha256: drawnFrom, rasters }) => {
      const hint = `${source} changed since ${rasters.join(", ")} were drawn: run node scripts/render-eye.mjs`;
      expect(await sha256(drawings[source]), hint).toBe(drawnFrom);
    },
  );

  it("are the pictures that the pages load", () => {
    for (const raster of Object.values(record.sources).flatMap(({ rasters }) => rasters)) {
      expect(page).toContain(`"./${raster}`);
    }
  });
});
