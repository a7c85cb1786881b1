import { expect, test, vi } from "vitest";
import { installFakeCore } from "@/core/testing";
import { parameterValue } from "@/domain/lens";
import { lensOf } from "../studio/eye-model";
import { createDemoSource } from "./demo-source";
import { demoTopography, demoTopographySteps } from "./demo-topography";
import { createPlatformSource } from "./platform-source";

vi.mock("./demo-topography", async (actual) => {
  const generator = await actual<typeof import("./demo-topography")>();
  return { ...generator, demoTopographySteps: vi.fn(generator.demoTopographySteps) };
});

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

test("an idle moment is used whole, a slice of a few milliseconds at a time", async () => {
  type Work = (deadline: IdleDeadline) => void;
  const idle: Work[] = [];
  vi.stubGlobal("requestIdleCallback", (work: Work) => idle.push(work));
  vi.stubGlobal("cancelIdleCallback", () => {});
  let clock = 0;
  const now = vi.spyOn(performance, "now").mockImplementation(() => (clock += 0.25));
  try {
    const demo = createDemoSource();
    vi.mocked(demoTopographySteps).mockClear();
    // A moment of 100 ms, of which a slice of 2 ms takes some eight meridians of a topography.
    const moment = { didTimeout: false, timeRemaining: () => (clock < 100 ? 1 : 0) };
    idle.shift()?.(moment);
    const madeInFirstSlice = vi.mocked(demoTopographySteps).mock.results.length;
    await new Promise((resolve) => setTimeout(resolve, 20));
    const made = vi.mocked(demoTopographySteps).mock.results.length;
    expect([madeInFirstSlice, made > 2]).toEqual([1, true]);
    expect(idle).toHaveLength(1);
    await demo.signOut();
  } finally {
    now.mockRestore();
    vi.unstubAllGlobals();
  }
});

test("a visit keeps the lens changes of the earlier ones and adds its own", async () => {
  const demo = createDemoSource();
  const lensAt = async (visit: number) => {
    const { lens } = (await demo.getFile(`demo-ines-${visit}`)).eyes[0];
    return ["totalDiameter", "mParameter"].map((key) => parameterValue(lens?.parameters, key));
  };
  const [diameter, correction] = await lensAt(1);
  expect([diameter === 11, correction === 3.25]).toEqual([false, false]);
  expect(await lensAt(2)).toEqual([11, correction]);
  expect(await lensAt(3)).toEqual([11, 3.25]);
});

test("the demonstration's topographies are made ahead at idle moments, the first listed wearer's first", async () => {
  type Work = (deadline: IdleDeadline) => void;
  const idle = new Map<number, Work>();
  let lastId = 0;
  vi.stubGlobal("requestIdleCallback", (work: Work) => idle.set(++lastId, work) && lastId);
  vi.stubGlobal("cancelIdleCallback", (id: number) => idle.delete(id));
  const idleMoment = (steps: number) => {
    const [[id, work]] = idle;
    idle.delete(id);
    work({ didTimeout: false, timeRemaining: () => (steps-- > 0 ? 1 : 0) });
  };
  const made = () => vi.mocked(demoTopographySteps).mock.calls.map(([seed]) => seed);
  try {
    const demo = createDemoSource();
    const [first] = await demo.searchWearers("");
    const latest = (await demo.getWearer(first.id)).files.at(-1)?.id ?? "";
    vi.mocked(demoTopographySteps).mockClear();
    idleMoment(5);
    expect(made()).toEqual([`${latest}_OD`]);

    // Asked for half made, it is finished from where it was, into the points made at once.
    const points = await demo.getTopography(latest, "OD");
    expect(made()).toEqual([`${latest}_OD`]);
    const atOnce = createDemoSource();
    expect(points).toEqual(await atOnce.getTopography(latest, "OD"));

    await atOnce.signOut();
    await demo.signOut();
    expect(idle.size).toBe(0);
  } finally {
    vi.unstubAllGlobals();
  }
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
