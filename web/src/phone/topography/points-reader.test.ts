// @vitest-environment jsdom
import { afterEach, expect, test, vi } from "vitest";
import { get_topography_points } from "@/core/commands/topographies";
import { installFakeCore } from "@/core/testing";
import { curvatureRange, type Points, polarGrid } from "@/domain/topography";
import { demoPoints } from "../data/demo-topography";
import { createPointsReader, type ThumbnailWorker } from "./points-reader";
import { paintReplyThumbnail, type ThumbnailAsked } from "./points-reply";
import { paintThumbnail, type ThumbnailSize, thumbnailOf } from "./thumbnail";

const AT: ThumbnailSize = { size: 60, pixelRatio: 2 };
const MAPS = {
  OD: demoPoints("reader OD", { kFlat: 7.8, kSteep: 7.6, axisDeg: 90, e: 0.5 }),
  OG: demoPoints("reader OG", { kFlat: 7.2, kSteep: 7.0, axisDeg: 10, e: 0.3 }),
};

/** The core, giving each side of every file its map. Each test reads files of its own: replies are kept. */
function coreWithMaps() {
  installFakeCore({
    get_topography_points: ({ side }) => ({
      success: true,
      topography: { points: MAPS[side as "OD" | "OG"] },
    }),
  });
}

/** A worker that paints as the real one does, each answer sent when the test says. */
function fakeWorker() {
  const asked: ThumbnailAsked[] = [];
  const worker: ThumbnailWorker = {
    postMessage: (message) => asked.push(message),
    onmessage: null,
    onerror: null,
    onmessageerror: null,
    terminate: vi.fn(),
  };
  const paints = () => asked.filter((message) => message.kind === "paint");
  return {
    worker,
    paints,
    /** Answers the `index`th paint asked for; gives the thumbnail sent. */
    answer(index: number) {
      const { id, text, at } = paints()[index];
      const thumbnail = paintReplyThumbnail(text, at);
      worker.onmessage?.({ data: { id, thumbnail } } as MessageEvent);
      return thumbnail;
    },
  };
}

/** The core giving its maps, and a reader whose worker is `painter`. */
function readingBeside() {
  coreWithMaps();
  const painter = fakeWorker();
  return {
    painter,
    read: createPointsReader(
      () => AT,
      () => painter.worker,
    ),
  };
}

const pointsOf = async (read: Promise<{ success: boolean; topography?: { points: Points } }>) =>
  (await read).topography?.points as Points;

afterEach(() => {
  vi.restoreAllMocks();
});

test("each map read takes the thumbnail painted from its own text, whatever order they come in, and only at their size", async () => {
  const { painter, read } = readingBeside();
  const od = pointsOf(get_topography_points("f", "OD", read));
  const og = pointsOf(get_topography_points("f", "OG", read));
  await vi.waitFor(() => expect(painter.paints()).toHaveLength(2));
  // The left eye's map is painted first.
  const sent = { OG: painter.answer(1), OD: painter.answer(0) };
  const points = { OD: await od, OG: await og };

  for (const side of ["OD", "OG"] as const) {
    expect(points[side]).toEqual(MAPS[side]);
    // What the card puts is what the worker painted of that eye's map, the very pixels the page would paint.
    expect(thumbnailOf(points[side], AT)).toBe(sent[side]?.colours);
    expect(sent[side]?.colours).toEqual(paintThumbnail(MAPS[side], AT, curvatureRange(MAPS[side])));
    // The other maps of these points read the grid it was painted from.
    expect(polarGrid(points[side])).toBe(sent[side]?.grid);
  }
  // The screen turned since: the card of the new size paints its own.
  const turned = { size: 90, pixelRatio: 1 };
  const own = thumbnailOf(points.OD, turned);
  expect(own).not.toBe(sent.OD?.colours);
  expect(own).toHaveLength(90 * 90 * 4);
});

test("a worker that fails, or none, leaves the maps read and painted on the page's thread", async () => {
  const { painter, read } = readingBeside();
  const od = pointsOf(get_topography_points("g", "OD", read));
  await vi.waitFor(() => expect(painter.paints()).toHaveLength(1));
  painter.worker.onerror?.(new Event("error"));

  const points = await od;
  expect(points).toEqual(MAPS.OD);
  expect(painter.worker.terminate).toHaveBeenCalled();
  // Nothing was remembered for them: the card paints them itself, as without a worker.
  expect(thumbnailOf(points, AT)).toEqual(paintThumbnail(MAPS.OD, AT, curvatureRange(MAPS.OD)));
  // Nothing more is handed to the worker that failed.
  expect(await pointsOf(get_topography_points("g", "OG", read))).toEqual(MAPS.OG);
  expect(painter.paints()).toHaveLength(1);

  const none = createPointsReader(
    () => AT,
    () => null,
  );
  expect(await pointsOf(get_topography_points("h", "OD", none))).toEqual(MAPS.OD);
});

test("a map whose thumbnail is slow to come is handed on without it, and its late pixels are not taken", async () => {
  vi.useFakeTimers();
  const { painter, read } = readingBeside();
  const od = pointsOf(get_topography_points("k", "OD", read));
  await vi.waitFor(() => expect(painter.paints()).toHaveLength(1));
  await vi.advanceTimersByTimeAsync(1000);
  const points = await od;
  vi.useRealTimers();

  expect(points).toEqual(MAPS.OD);
  const late = painter.answer(0);
  expect(thumbnailOf(points, AT)).not.toBe(late?.colours);
});
