import { afterEach, beforeEach, describe, expect, test, vi } from "vitest";
import { installFakeCore } from "@/core/testing";
import { parameterValue } from "@/domain/lens";
import {
  commonCurvatureRange,
  curvatureRange,
  type Points,
  polarGrid,
  topographyDifference,
} from "@/domain/topography";
import { lensOf } from "../studio/eye-model";
import { differenceOf } from "../topography/difference";
import { ownRange, sharedRange, thumbnailOf } from "../topography/thumbnail";
import { createDemoSource } from "./demo-source";
import { type DemoJob, demoPoints, demoTopography, type MadeTopography, toColumns } from "./demo-topography";
import { createPlatformSource } from "./platform-source";

test("every eye of the demonstration wears a lens that can be simulated", async () => {
  const demo = createDemoSource();
  const rows = await demo.searchWearers("");
  expect(rows).toHaveLength(7);
  for (const { id } of rows) {
    for (const file of (await demo.getWearer(id)).files) {
      for (const eye of (await demo.getFile(file.id)).eyes) expect(lensOf(eye), file.id).not.toBeNull();
    }
  }
});

test("a search typed without accents finds a wearer whose names carry some, under an id of their first name", async () => {
  const found = await createDemoSource().searchWearers("  helene desormiere ");
  expect(found.map(({ id, lastName }) => [id, lastName])).toEqual([["demo-hélène", "DÉSORMIÈRE"]]);
});

test("a visit keeps the lens changes of the earlier ones and adds its own", async () => {
  const demo = createDemoSource();
  const lensAt = async (visit: number) => {
    const { lens } = (await demo.getFile(`demo-inès-${visit}`)).eyes[0];
    return ["totalDiameter", "mParameter"].map((key) => parameterValue(lens?.parameters, key));
  };
  const [diameter, correction] = await lensAt(1);
  expect([diameter === 11, correction === 3.25]).toEqual([false, false]);
  expect(await lensAt(2)).toEqual([11, correction]);
  expect(await lensAt(3)).toEqual([11, 3.25]);
});

/** A worker that hands over what it was asked to make only when the test says so. */
class HeldWorker {
  static last: HeldWorker | null = null;
  jobs: readonly DemoJob[] = [];
  terminated = false;
  onmessage: ((event: { data: unknown }) => void) | null = null;
  onerror: (() => void) | null = null;
  onmessageerror: (() => void) | null = null;
  constructor() {
    HeldWorker.last = this;
  }
  postMessage(jobs: readonly DemoJob[]) {
    this.jobs = jobs;
  }
  terminate() {
    this.terminated = true;
  }
  handOver(seed: string) {
    const job = this.jobs.find((job) => job.seed === seed);
    if (!job) throw new Error(`${seed} was not asked for`);
    this.onmessage?.({ data: { seed, columns: toColumns(demoPoints(seed, job.cornea, job.effect)) } });
  }
}

const sameBytes = (a: Uint8ClampedArray, b: Uint8ClampedArray) =>
  a.length === b.length && a.every((value, at) => value === b[at]);

/** Whether the promise has settled once the tasks queued so far have run. */
const settledSoon = async (promise: Promise<unknown>) => {
  let settled = false;
  promise.then(() => (settled = true));
  await new Promise((resolve) => setTimeout(resolve));
  return settled;
};

describe("the demonstration's topographies", () => {
  const latestOfFirst = async (demo: ReturnType<typeof createDemoSource>) => {
    const [first] = await demo.searchWearers("");
    return (await demo.getWearer(first.id)).files.at(-1)?.id ?? "";
  };
  /** The points of an eye as the demonstration makes them without a worker. */
  const madeAtOnce = async (fileId: string, side: "OD" | "OG") => {
    vi.unstubAllGlobals();
    const demo = createDemoSource();
    const points = await demo.getTopography(fileId, side);
    await demo.signOut();
    vi.stubGlobal("Worker", HeldWorker);
    return points;
  };

  beforeEach(() => vi.stubGlobal("Worker", HeldWorker));
  afterEach(() => vi.unstubAllGlobals());

  test("are made in a worker, the first listed wearer's latest visit first, and are there once made", async () => {
    const demo = createDemoSource();
    const worker = HeldWorker.last as HeldWorker;
    const latest = await latestOfFirst(demo);
    expect(worker.jobs.slice(0, 2).map(({ seed }) => seed)).toEqual([`${latest}_OD`, `${latest}_OG`]);
    expect(new Set(worker.jobs.map(({ seed }) => seed)).size).toBe(worker.jobs.length);

    const asked = demo.getTopography(latest, "OD");
    expect(await settledSoon(asked)).toBe(false);
    worker.handOver(`${latest}_OD`);
    const points = await asked;
    expect(points).toEqual(await madeAtOnce(latest, "OD"));
    // The maps read the grid that the points were made on, as they do of points made at once.
    expect(points && polarGrid(points)).toEqual(points && polarGrid([...points]));
    expect(await demo.getTopography(latest, "OD")).toBe(points);
    // Handed over before it is asked for, it is there at once.
    worker.handOver(`${latest}_OG`);
    const other = demo.getTopography(latest, "OG");
    expect(await settledSoon(other)).toBe(true);
    expect(await other).toEqual(await madeAtOnce(latest, "OG"));

    await demo.signOut();
    expect(worker.terminated).toBe(true);
  });

  test("the worker paints the maps that the first screens open on, as these would paint them", async () => {
    const sizes = { wearer: { size: 145, pixelRatio: 1 }, presentation: { size: 342, pixelRatio: 1 } };
    const demo = createDemoSource(new Date(), sizes);
    const held = HeldWorker.last as HeldWorker;
    const [first] = await demo.searchWearers("");
    const files = (await demo.getWearer(first.id)).files.map(({ id }) => id);
    const [earliest, latest] = [files[0], files[files.length - 1]];

    const posted: MadeTopography[] = [];
    vi.spyOn(self, "postMessage").mockImplementation((made) => void posted.push(made as MadeTopography));
    await import("./demo-topography.worker");
    const work = self.onmessage as unknown as (event: { data: readonly DemoJob[] }) => void;
    self.onmessage = null;
    work({ data: held.jobs.filter(({ seed }) => seed.startsWith(`${first.id}-`)) });
    for (const made of posted) held.onmessage?.({ data: made });
    const paintedOf = (fileId: string) => posted.find(({ seed }) => seed === `${fileId}_OD`)?.thumbnails;

    const [today, before] = [latest, earliest].map((id) => demo.getTopography(id, "OD")) as Promise<Points>[];
    const [todayAtOnce, beforeAtOnce] = (await Promise.all(
      [latest, earliest].map((id) => madeAtOnce(id, "OD")),
    )) as Points[];
    expect(thumbnailOf(await today, sizes.wearer) === paintedOf(latest)?.[0].colours).toBe(true);
    expect(sameBytes(thumbnailOf(await today, sizes.wearer), thumbnailOf(todayAtOnce, sizes.wearer))).toBe(
      true,
    );
    // The presentation opens on the first visit, on the range it shares with the latest.
    const shared = (points: Points[]) => commonCurvatureRange(points) ?? undefined;
    const cover = thumbnailOf(await before, sizes.presentation, shared([await before, await today]));
    expect(cover === paintedOf(earliest)?.[0].colours).toBe(true);
    const coverAtOnce = thumbnailOf(beforeAtOnce, sizes.presentation, shared([beforeAtOnce, todayAtOnce]));
    expect(sameBytes(cover, coverAtOnce)).toBe(true);
    // The ranges come with the pictures, and are those that the screens would work out.
    expect(ownRange(await today)).toEqual(curvatureRange(todayAtOnce));
    expect(sharedRange(await before, await today)).toEqual(commonCurvatureRange([beforeAtOnce, todayAtOnce]));
    // So does the change that the presentation tells, its map read on the grid it would leave.
    const change = differenceOf(await before, await today);
    expect(change).not.toBeNull();
    expect(change).toEqual(topographyDifference(beforeAtOnce, todayAtOnce));
    expect(change?.points.length).toBeGreaterThan(1000);
    expect(change && polarGrid(change.points, { signed: true })).toEqual(
      change && polarGrid([...change.points], { signed: true }),
    );
    expect(differenceOf(await before, await today)).toBe(change);
    expect(posted.filter(({ change }) => change)).toHaveLength(1);
    // Nor a visit in between, nor the first one of the left eye.
    expect(paintedOf(files[1])).toEqual([]);
    expect(posted.find(({ seed }) => seed === `${earliest}_OG`)?.thumbnails).toEqual([]);
    // Only the first wearers of the list have theirs painted ahead.
    expect(held.jobs.filter(({ thumbnails }) => thumbnails?.length).length).toBeLessThan(
      held.jobs.length / 2,
    );
    await demo.signOut();
  });

  test("where the worker fails, what was asked for is made at once, and the rest when asked", async () => {
    const demo = createDemoSource();
    const worker = HeldWorker.last as HeldWorker;
    const latest = await latestOfFirst(demo);
    const asked = demo.getTopography(latest, "OG");
    worker.onerror?.();
    expect(worker.terminated).toBe(true);
    expect(await asked).toEqual(await madeAtOnce(latest, "OG"));
    expect(await demo.getTopography(latest, "OD")).toEqual(await madeAtOnce(latest, "OD"));
    await demo.signOut();
  });
});

test("a generated sphere has a sphere's power and depth, under a noise that follows its seed", () => {
  const sphere = { kFlat: 7.5, kSteep: 7.5, axisDeg: 0, e: 0 };
  const points = demoTopography("a_OD", sphere);
  expect(points).toHaveLength(2944);
  expect(Math.max(...points.map(({ c }) => Math.abs((c ?? 0) - 45)))).toBeLessThan(0.061);
  expect(points.at(-1)?.e).toBeCloseTo(7.5 - Math.sqrt(7.5 ** 2 - 4.6 ** 2), 4);
  expect(demoTopography("a_OD", sphere)).toEqual(points);
  expect(demoTopography("a_OG", sphere)[0]).not.toEqual(points[0]);
});

test("a platform file is fetched once for both eyes' topographies, and again after a failure", async () => {
  let [online, cached] = [false, false];
  const core = installFakeCore({
    get_file_details() {
      if (!online) throw "Hors connexion";
      cached = true;
      return { success: true, eyes: [] };
    },
    get_topography_points: ({ side }) => ({
      success: cached && side === "OD",
      topography: { points: [{ a: 1 }] },
    }),
  });
  const source = createPlatformSource();
  await expect(source.getTopography("f1", "OD")).rejects.toBe("Hors connexion");
  online = true;
  expect(await Promise.all([source.getTopography("f1", "OD"), source.getTopography("f1", "OG")])).toEqual([
    [{ a: 1 }],
    null,
  ]);
  expect(core.argsOf("get_file_details")).toHaveLength(2);
});

/** A platform of two accounts, each with its own wearer w1 and file f1; `hold` keeps the next file's answer back. */
function twoAccounts() {
  let account = "camille";
  let held: (() => void) | null = null;
  const hold = () =>
    new Promise<void>((resolve) => {
      held = resolve;
    });
  let holding: Promise<void> | null = null;
  const core = installFakeCore({
    orvane_login: ({ username }) => {
      account = String(username);
      return { success: true };
    },
    orvane_logout: () => ({ success: true }),
    get_wearer_details: () => ({
      success: true,
      wearer: { id: "w1", firstName: account },
      files: [{ id: "f1", createdAt: "2024-01-01" }],
    }),
    async get_file_details({ fileId }) {
      const asked = account;
      if (holding) await holding;
      return {
        success: true,
        fileId,
        eyes: [{ side: "OD", sphere: asked === "camille" ? -2 : -5 }],
        notes: [],
      };
    },
    get_topography_points: () => ({ success: true, topography: { points: [{ a: 1, c: 43 }] } }),
    get_attachments: () => ({ success: true, attachments: [{ id: `${account}-photo` }] }),
  });
  return {
    core,
    holdNextFile: () => {
      holding = hold();
    },
    release: () => {
      held?.();
      holding = null;
    },
  };
}

test("a wearer opened again is shown as read last while it is read again, the same objects when unchanged", async () => {
  const { core } = twoAccounts();
  const source = createPlatformSource();
  expect(source.lastRead?.wearer("w1")).toBeUndefined();
  const wearer = await source.getWearer("w1");
  const [file, points] = await Promise.all([source.getFile("f1"), source.getTopography("f1", "OD")]);
  // The topography waited for the file on its way rather than reading it again.
  expect(core.argsOf("get_file_details")).toHaveLength(1);
  expect(source.lastRead?.wearer("w1")).toBe(wearer);
  expect(source.lastRead?.file("f1")).toBe(file);
  expect(source.lastRead?.topography("f1", "OD")).toBe(points);

  expect(await source.getWearer("w1")).toBe(wearer);
  expect(await source.getFile("f1")).toBe(file);
  expect(await source.getTopography("f1", "OD")).toBe(points);
  expect(core.argsOf("get_wearer_details")).toHaveLength(2);
});

test("a wearer is read without follow-ups; their latest file, then its topographies, are asked for once, as soon as each can be", async () => {
  const core = installFakeCore({
    get_wearer_details: ({ wearerId }) => ({
      success: true,
      wearer: { id: wearerId },
      files:
        wearerId === "w1"
          ? [
              { id: "f2", createdAt: "2024-05-01" },
              { id: "f2-1", createdAt: "2024-06-01", followUpOf: "f2" },
              { id: "f1", createdAt: "2023-01-01" },
            ]
          : [{ id: "g1", createdAt: "2024-01-01" }],
    }),
    get_file_details: ({ fileId }) => ({ success: true, fileId, eyes: [], notes: [] }),
    get_topography_points: () => ({ success: true, topography: { points: [{ a: 1, c: 43 }] } }),
  });
  const source = createPlatformSource();
  // The press of the wearer's row starts the read that their screen's ask then waits for.
  source.pressWearer?.("w1");
  expect(core.argsOf("get_wearer_details")).toHaveLength(1);
  const { files: shown } = await source.getWearer("w1");
  expect(shown.map(({ id }) => id)).toEqual(["f1", "f2"]);
  expect(core.argsOf("get_wearer_details")).toEqual([{ wearerId: "w1", followUps: false, keep: true }]);
  expect(core.argsOf("get_file_details")).toEqual([{ fileId: "f2", keep: true }]);
  await new Promise((resolve) => setTimeout(resolve));
  expect(core.argsOf("get_topography_points")).toEqual([
    { fileId: "f2", side: "OD" },
    { fileId: "f2", side: "OG" },
  ]);
  // The page's first ask of the file is served by that read, even once it has come; a later one reads again.
  // The topographies serve every screen opened from the page.
  const points = await source.getTopography("f2", "OD");
  await Promise.all([source.getFile("f2"), source.getTopography("f2", "OG")]);
  expect(core.argsOf("get_file_details")).toHaveLength(1);
  await source.getFile("f2");
  expect(core.argsOf("get_file_details")).toHaveLength(2);
  expect(await source.getTopography("f2", "OD")).toBe(points);
  expect(core.argsOf("get_topography_points")).toHaveLength(2);

  // The same wearer opened again is read again, and what was read for one wearer's page serves no other.
  await source.getWearer("w1");
  await new Promise((resolve) => setTimeout(resolve));
  expect(core.argsOf("get_topography_points")).toHaveLength(4);
  await source.getWearer("w2");
  await source.getFile("f2");
  expect(core.argsOf("get_file_details")).toHaveLength(5);
  await source.getTopography("f2", "OD");
  expect(core.argsOf("get_topography_points")).toHaveLength(7);
});

test("the press of a wearer's row serves the screen it opens, even once its read has come back", async () => {
  const core = installFakeCore({
    get_wearer_details: ({ wearerId }) => ({ success: true, wearer: { id: wearerId }, files: [] }),
  });
  const source = createPlatformSource();
  source.pressWearer?.("w1");
  await new Promise((resolve) => setTimeout(resolve));
  await source.getWearer("w1");
  expect(core.argsOf("get_wearer_details")).toHaveLength(1);
  // A press serves its own opening only: the same wearer opened again, or another pressed, is read afresh.
  await source.getWearer("w1");
  source.pressWearer?.("w2");
  await source.getWearer("w1");
  expect(core.argsOf("get_wearer_details").map(({ wearerId }) => wearerId)).toEqual(["w1", "w1", "w2", "w1"]);
});

test("a press whose read failed before the screen opened has the wearer read again", async () => {
  let answers = 0;
  const core = installFakeCore({
    get_wearer_details: ({ wearerId }) => {
      answers += 1;
      if (answers === 1) throw "Erreur connexion API";
      return { success: true, wearer: { id: wearerId }, files: [] };
    },
  });
  const source = createPlatformSource();
  source.pressWearer?.("w1");
  await new Promise((resolve) => setTimeout(resolve));
  expect((await source.getWearer("w1")).wearer.id).toBe("w1");
  expect(core.argsOf("get_wearer_details")).toHaveLength(2);
});

test("a wearer left before they are read has nothing read ahead for them, and the next one's file is read once", async () => {
  let releaseFirst = () => {};
  const first = new Promise<void>((resolve) => {
    releaseFirst = resolve;
  });
  const core = installFakeCore({
    async get_wearer_details({ wearerId }) {
      if (wearerId === "w1") await first;
      return { success: true, wearer: { id: wearerId }, files: [{ id: `${wearerId}-f`, createdAt: "2024" }] };
    },
    get_file_details: ({ fileId }) => ({ success: true, fileId, eyes: [], notes: [] }),
    get_topography_points: () => ({ success: true, topography: { points: [{ a: 1, c: 43 }] } }),
  });
  const source = createPlatformSource();
  const left = source.getWearer("w1");
  await source.getWearer("w2");
  await new Promise((resolve) => setTimeout(resolve));
  releaseFirst();
  await left;
  await new Promise((resolve) => setTimeout(resolve));

  await source.getFile("w2-f");
  expect(core.argsOf("get_file_details")).toEqual([{ fileId: "w2-f", keep: true }]);
  expect(core.argsOf("get_topography_points").map(({ fileId }) => fileId)).toEqual(["w2-f", "w2-f"]);
});

test("a wearer read before this start is drawn from what the device kept, the same objects once read again unchanged", async () => {
  const eyes = [{ side: "OD", k: 7.8 }];
  const file = (fileId: string, k = 7.8) => ({ success: true, fileId, eyes: [{ side: "OD", k }], notes: [] });
  const wearer = {
    success: true,
    wearer: { id: "w1", lastName: "Lefèvre" },
    files: [{ id: "f1", createdAt: "2024" }],
  };
  let fresh = { wearer, f1: file("f1") };
  const core = installFakeCore({
    get_kept_opening: () => ({
      success: true,
      wearer,
      files: { f1: file("f1") },
      latest: "f1",
      topographies: { OD: { success: true, topography: { points: [{ a: 1, c: 43 }] } } },
    }),
    get_wearer_details: () => structuredClone(fresh.wearer),
    get_file_details: () => structuredClone(fresh.f1),
    get_topography_points: () => ({ success: true, topography: { points: [{ a: 1, c: 43 }] } }),
  });
  const source = createPlatformSource();
  source.pressWearer?.("w1");
  const kept = await source.keptWearer?.("w1");
  // One ask serves the press and the screen it opens.
  expect(core.argsOf("get_kept_opening")).toEqual([{ wearerId: "w1" }]);
  expect(kept?.files.map(({ id }) => id)).toEqual(["f1"]);
  expect(source.lastRead?.wearer("w1")).toBe(kept);
  const keptFile = source.lastRead?.file("f1");
  expect(keptFile?.eyes).toMatchObject(eyes);

  // The latest file's maps came with the copy and serve the page; a side without them is read.
  const map = source.lastRead?.topography("f1", "OD");
  expect(map).toEqual([{ a: 1, c: 43 }]);
  expect(await source.getTopography("f1", "OD")).toBe(map);
  expect(core.argsOf("get_topography_points")).toEqual([{ fileId: "f1", side: "OG" }]);

  expect(await source.getWearer("w1")).toBe(kept);
  expect(await source.getFile("f1")).toBe(keptFile);
  // What the platform gives now takes the place of the copy.
  fresh = { wearer, f1: file("f1", 7.9) };
  expect((await source.getFile("f1")).eyes).toMatchObject([{ side: "OD", k: 7.9 }]);
  // Once read, what was read is what the screen is given, not the copy.
  expect(await source.keptWearer?.("w1")).toBe(kept);
});

test("the first rows listed are drawn from their copies as soon as they are pressed, their maps read at once", async () => {
  const file = { success: true, fileId: "f2", eyes: [{ side: "OD", k: 7.8 }], notes: [] };
  const rows = Array.from({ length: 12 }, (_, at) => ({ id: `w${at + 1}`, lastName: `N${at + 1}` }));
  const calls: string[] = [];
  const core = installFakeCore({
    search_wearers: () => ({ success: true, wearers: rows }),
    get_kept_opening: ({ wearerId }) =>
      wearerId === "w2"
        ? {
            success: true,
            wearer: {
              success: true,
              wearer: { id: "w2" },
              files: [
                { id: "f1", createdAt: "2024" },
                { id: "f2", createdAt: "2025" },
              ],
            },
            files: { f2: file },
            latest: "f2",
            topographies: {},
          }
        : { success: true, wearer: null, files: {}, latest: null, topographies: {} },
    get_wearer_details: () => {
      calls.push("wearer");
      return new Promise(() => {});
    },
    get_topography_points: ({ side }) => {
      calls.push(`map ${side}`);
      return { success: true, topography: { points: [{ a: 1, c: 43 }] } };
    },
  });
  const source = createPlatformSource();
  await source.searchWearers("");
  await new Promise((resolve) => setTimeout(resolve));
  // Those a phone shows before it is scrolled, without their maps.
  expect(core.argsOf("get_kept_opening")).toEqual(
    rows.slice(0, 10).map(({ id }) => ({ wearerId: id, maps: false })),
  );
  // Each is asked for once.
  await source.searchWearers("");
  expect(core.argsOf("get_kept_opening")).toHaveLength(10);

  source.pressWearer?.("w2");
  // At hand as the screen is drawn, before any answer.
  expect(source.lastRead?.wearer("w2")?.files.map(({ id }) => id)).toEqual(["f1", "f2"]);
  expect(source.lastRead?.file("f2")?.eyes).toMatchObject([{ side: "OD", k: 7.8 }]);
  // The latest file's maps are asked for before the platform's wearer; the copy is not asked for again.
  expect(calls).toEqual(["map OD", "map OG", "wearer"]);
  expect(await source.keptWearer?.("w2")).toBe(source.lastRead?.wearer("w2"));
  expect(core.argsOf("get_kept_opening")).toHaveLength(10);
  // A row without a copy is asked for with its maps when pressed, as before.
  source.pressWearer?.("w3");
  expect(core.argsOf("get_kept_opening").at(-1)).toEqual({ wearerId: "w3" });
});

test("what the device kept of a wearer serves no account signed in after it was asked", async () => {
  let answer = (_: unknown) => {};
  installFakeCore({
    get_kept_opening: () => new Promise((resolve) => (answer = resolve)),
    orvane_logout: () => ({ success: true }),
  });
  const source = createPlatformSource();
  const kept = source.keptWearer?.("w1");
  await source.signOut();
  answer({ success: true, wearer: { success: true, wearer: { id: "w1" }, files: [] }, files: {} });
  expect(await kept).toBeNull();
  expect(source.lastRead?.wearer("w1")).toBeUndefined();
});

test("the copy of a row listed serves no account signed in after it was asked", async () => {
  let answer = (_: unknown) => {};
  installFakeCore({
    search_wearers: () => ({ success: true, wearers: [{ id: "w1" }] }),
    get_kept_opening: () => new Promise((resolve) => (answer = resolve)),
    get_wearer_details: () => new Promise(() => {}),
    orvane_logout: () => ({ success: true }),
  });
  const source = createPlatformSource();
  await source.searchWearers("");
  await source.signOut();
  answer({ success: true, wearer: { success: true, wearer: { id: "w1" }, files: [] }, files: {} });
  await new Promise((resolve) => setTimeout(resolve));
  source.pressWearer?.("w1");
  expect(source.lastRead?.wearer("w1")).toBeUndefined();
});

test("a topography read again is the list kept while its points are the same, else the one read", async () => {
  const answers = [
    [{ a: 1, c: 43 }],
    [{ a: 1, c: 43 }],
    [{ a: 1, c: 44 }],
    [{ a: 1, c: 44, e: 0 }],
    [{ a: 1, c: 44, e: 0 }, { a: 2 }],
  ];
  installFakeCore({
    get_wearer_details: () => ({ success: true, wearer: { id: "w1" }, files: [] }),
    get_topography_points: () => ({ success: true, topography: { points: answers.shift() } }),
  });
  const source = createPlatformSource();
  // Each time the wearer is opened again.
  const read = async () => {
    await source.getWearer("w1");
    return source.getTopography("f1", "OD");
  };
  const lists = [await read(), await read(), await read(), await read(), await read()];
  expect(lists[1]).toBe(lists[0]);
  expect(lists.slice(2)).toEqual([
    [{ a: 1, c: 44 }],
    [{ a: 1, c: 44, e: 0 }],
    [{ a: 1, c: 44, e: 0 }, { a: 2 }],
  ]);
  expect(new Set(lists.slice(1)).size).toBe(4);
});

test("once another account has signed in, nothing of the first is served from memory", async () => {
  const { holdNextFile, release } = twoAccounts();
  const { orvane_login } = await import("@/core/commands/auth");
  const { lastAttachments, readAttachments } = await import("@/core/commands/attachments");
  const { cachesMade } = await import("@/domain/cache");
  await orvane_login("camille", "sandbox", false);
  const first = createPlatformSource();
  await first.getWearer("w1");
  await first.getTopography("f1", "OD");
  await readAttachments("f1", "OD");
  expect(lastAttachments("f1", "OD")).toEqual([{ id: "camille-photo" }]);
  holdNextFile();
  const late = readAttachments("f2", "OD").then(() => first.getFile("f2"));
  await settledSoon(late);

  await orvane_login("etienne", "sandbox", false);
  release();
  await late;
  const second = createPlatformSource();
  expect(lastAttachments("f1", "OD")).toBeUndefined();
  expect(lastAttachments("f2", "OD")).toBeUndefined();
  for (const source of [first, second]) {
    expect(source.lastRead?.wearer("w1")).toBeUndefined();
    expect(source.lastRead?.file("f2")).toBeUndefined();
    expect(source.lastRead?.topography("f1", "OD")).toBeUndefined();
  }
  expect(cachesMade().filter(({ wearerData, size }) => wearerData && size > 0)).toEqual([]);
  expect((await second.getFile("f1")).eyes[0].sphere).toBe(-5);
});
