import { expect, test } from "vitest";
import { createDemoSource } from "../data/demo-source";
import { lensCardMiniature } from "./EyeCards";

// A keratometry that its fields refuse, kept from before or given so by the platform, is nobody's cornea.
test.each<[string, object, boolean]>([
  ["the file's keratometry", {}, true],
  ["a K of 12 mm", { kFlat: 12 }, false],
  ["a steep K of 0", { kSteep: 0 }, false],
  ["an eccentricity of 3", { eccentricity: 3 }, false],
])("a lens card draws its lens on %s: %s", async (_, measures, drawn) => {
  const { eyes } = await createDemoSource().getFile("demo-inès-1");
  const eye = { ...(eyes.find(({ side }) => side === "OD") ?? eyes[0]), ...measures };
  expect(lensCardMiniature(eye, 390) !== null).toBe(drawn);
});
