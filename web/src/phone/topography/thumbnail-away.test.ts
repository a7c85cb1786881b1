import { afterEach, expect, test, vi } from "vitest";
import { curvatureRange } from "@/domain/topography";
import { demoTopography } from "../data/demo-topography";
import { paintThumbnail, type ThumbnailJob } from "./thumbnail";

const points = demoTopography("away_OD", { kFlat: 7.8, kSteep: 7.6, axisDeg: 90, e: 0.5 });
const at = { size: 145, pixelRatio: 1 };
const here = paintThumbnail(points, at, curvatureRange(points));

/**
 * A worker that runs the real worker's module, one message at a time, and counts what it is asked; `failing`,
 * one that fails at its first message.
 */
async function stubWorker(failing = false) {
  const asked: ThumbnailJob[] = [];
  const scope: {
    onmessage?: (event: { data: ThumbnailJob }) => void;
    postMessage?: (data: unknown) => void;
  } = {};
  vi.stubGlobal("self", scope);
  vi.resetModules();
  await import("./thumbnail.worker");
  vi.stubGlobal(
    "Worker",
    class {
      onmessage?: (event: { data: unknown }) => void;
      onerror?: () => void;
      postMessage(job: ThumbnailJob) {
        asked.push(job);
        scope.postMessage = (data) => this.onmessage?.({ data });
        setTimeout(() => (failing ? this.onerror?.() : scope.onmessage?.({ data: structuredClone(job) })));
      }
      terminate() {}
    },
  );
  return { asked, ...(await import("./thumbnail-away")) };
}

afterEach(() => {
  vi.unstubAllGlobals();
});

test("a thumbnail painted on its own thread is the one painted here, asked for once and then at hand", async () => {
  const { asked, thumbnailAway } = await stubWorker();
  const [first, second] = [thumbnailAway(points, at), thumbnailAway(points, at)];
  expect(first).toBeInstanceOf(Promise);
  expect(second).toBe(first);
  const colours = await first;
  expect(colours.findIndex((value, place) => value !== here[place])).toBe(-1);
  expect(asked).toHaveLength(1);
  expect(thumbnailAway(points, at)).toBe(colours);
});

test("where its thread fails, the thumbnail awaited is painted here", async () => {
  const { thumbnailAway } = await stubWorker(true);
  const colours = await thumbnailAway(points, at);
  expect(colours.findIndex((value, place) => value !== here[place])).toBe(-1);
});
