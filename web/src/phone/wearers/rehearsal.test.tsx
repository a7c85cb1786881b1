import { afterEach, expect, test, vi } from "vitest";
import { cachesMade } from "@/domain/cache";
import { wearerScreenRehearsal } from "./rehearsal";

afterEach(() => {
  vi.restoreAllMocks();
});

test("the rehearsal draws a wearer's screen with both lens cards and both thumbnails, and keeps nothing of it", async () => {
  // The test document draws nothing: the pictures that ask for a canvas to draw on are counted instead.
  const drawn: (string | null)[] = [];
  vi.spyOn(HTMLCanvasElement.prototype, "getContext").mockImplementation(function (this: HTMLCanvasElement) {
    drawn.push(this.getAttribute("aria-label"));
    return null;
  });
  // A step that failed would end the rehearsal quietly: each is run here to its end.
  for (const step of wearerScreenRehearsal()) await step();

  expect(drawn).toEqual(expect.arrayContaining(["Topographie OD", "Topographie OG"]));
  expect(drawn.filter((label) => label === "Image fluo simulée").length).toBeGreaterThanOrEqual(2);
  // What the phone's screens find by a file's or a wearer's name: the caches of a made-up cornea's own pictures
  // go with it.
  expect(cachesMade().filter(({ name, size }) => name.startsWith("phone:") && size > 0)).toEqual([]);
});
