import { expect, test, vi } from "vitest";
import { installFakeCore } from "@/core/testing";
import { parameterValue } from "@/domain/lens";
import { lensOf } from "../studio/eye-model";
import { createDemoSource } from "./demo-source";
import { demoTopography } from "./demo-topography";
import { createPlatformSource } from "./platform-source";

vi.mock("./demo-topography", async (actual) => {
  const generator = await actual<typeof import("./demo-topography")>();
  return { ...generator, demoTopography: vi.fn(generator.demoTopography) };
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

test("the demonstration's topographies are generated ahead in idle moments, the first listed wearer's first", async () => {
  const idle: (() => void)[] = [];
  vi.stubGlobal("requestIdleCallback", (step: () => void) => idle.push(step));
  vi.stubGlobal("cancelIdleCallback", () => idle.splice(0));
  try {
    const demo = createDemoSource();
    const [first] = await demo.searchWearers("");
    const latest = (await demo.getWearer(first.id)).files.at(-1)?.id;
    vi.mocked(demoTopography).mockClear();
    idle.shift()?.();
    expect(vi.mocked(demoTopography).mock.calls.map(([seed]) => seed)).toEqual([`${latest}_OD`]);
    await demo.getTopography(latest ?? "", "OD");
    expect(demoTopography).toHaveBeenCalledTimes(1);

    expect(idle).toHaveLength(1);
    await demo.signOut();
    expect(idle).toHaveLength(0);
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
