import { expect, test } from "vitest";
import { boundedCache, cachesMade, forgetWearerData, sameAccount } from "./cache";

test("a cache holds its bound, the value kept or remembered longest ago leaving first", () => {
  const cache = boundedCache<string, number>({ name: "test: sizes", most: 2, wearerData: false });
  cache.set("a", 1);
  cache.set("b", 2);
  expect(cache.get("a")).toBe(1); // Looking keeps the order.
  expect(cache.remember("a", () => 10)).toBe(1); // Remembering does not.
  cache.set("c", 3);
  expect([...cache.entries()]).toEqual([
    ["a", 1],
    ["c", 3],
  ]);
  expect(cache.remember("b", () => 20)).toBe(20);
  expect([...cache.values()]).toEqual([3, 20]);
});

test("a change of account empties the caches of wearer data alone, and ends the account's answers", () => {
  const geometry = boundedCache<string, number>({ name: "test: geometry", most: 4, wearerData: false });
  const wearers = boundedCache<string, number>({ name: "test: wearers", most: 4, wearerData: true });
  geometry.set("520", 1);
  wearers.set("w1", 1);
  const asked = sameAccount();
  expect(cachesMade()).toEqual(
    expect.arrayContaining([
      { name: "test: geometry", most: 4, wearerData: false, size: 1 },
      { name: "test: wearers", most: 4, wearerData: true, size: 1 },
    ]),
  );
  forgetWearerData();
  expect([geometry.size, wearers.size]).toEqual([1, 0]);
  expect(asked()).toBe(false);
  expect(sameAccount()()).toBe(true);
});
