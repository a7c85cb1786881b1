import { expect, test } from "vitest";
import { percentiles } from "./statistics";

/** Values that repeat, in a scrambled order. */
const scrambled = Array.from({ length: 997 }, (_, at) => ((at * 7919) % 211) / 4 - 20);

test.each([
  ["scrambled, with repeats", scrambled],
  ["already in order", [...scrambled].sort((a, b) => a - b)],
  ["in reverse order", [...scrambled].sort((a, b) => b - a)],
  ["all equal", Array.from({ length: 50 }, () => 43)],
  ["two values", [44, 41]],
  ["one value", [42]],
])("percentiles of values %s are those of the sorted values", (_, values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const shares = [0, 0.02, 0.5, 0.98, 1];
  const expected = shares.map((share) => sorted[Math.max(0, Math.ceil(share * sorted.length) - 1)]);
  expect(percentiles(values, ...shares)).toEqual(expected);
  expect(percentiles(values, ...[...shares].reverse())).toEqual(expected.reverse());
});
