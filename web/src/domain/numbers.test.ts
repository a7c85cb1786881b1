import { expect, test } from "vitest";
import { formatNumber, parseNumber, roundHalfAway, roundHalfUp } from "./numbers";

test.each([
  [-3.25, 2, {}, "−3,25"],
  [1.5, 2, { signed: true }, "+1,50"],
  [-0.001, 2, { signed: true }, "0,00"],
  [7.5, 2, { trim: true }, "7,5"],
  [180, 0, { trim: true }, "180"],
])("formats %d with %d decimals and %o as %s", (value, decimals, format, text) => {
  expect(formatNumber(value, decimals, format)).toBe(text);
});

test.each([
  ["−3,25", -3.25],
  [" +1.5 ", 1.5],
  [",5", 0.5],
  ["-0", 0],
  ["", null],
  ["-", null],
  ["1e3", null],
  ["7,8,1", null],
])("parses %j as %d", (text, value) => {
  expect(parseNumber(text)).toBe(value);
});

test("the two roundings differ on negative halves and give no negative zero", () => {
  expect([roundHalfAway(-0.125, 2), roundHalfUp(-0.125, 2)]).toEqual([-0.13, -0.12]);
  expect([roundHalfAway(-0.001, 2), roundHalfUp(-0.001, 2)]).toEqual([0, 0]);
});
