import { expect, test } from "vitest";
import {
  expectedRangeText,
  formatNumber,
  hundredths,
  parseNumber,
  roundHalfAway,
  roundHalfUp,
} from "./numbers";

test.each([
  [-3.25, 2, {}, "−3,25"],
  [1.5, 2, { signed: true }, "+1,50"],
  [-0.001, 2, { signed: true }, "0,00"],
  [7.5, 2, { trim: true }, "7,5"],
  [180, 0, { trim: true }, "180"],
  // Halves of the decimal value go away from zero, whatever its binary form.
  [(7.85 + 7.6) / 2, 2, {}, "7,73"],
  [7.8 - 0.075, 2, {}, "7,73"],
  [2.675, 2, {}, "2,68"],
  [1.005, 2, {}, "1,01"],
  [-0.125, 2, {}, "−0,13"],
  [11.25, 1, {}, "11,3"],
  [11.35, 1, {}, "11,4"],
  [9.65, 1, { trim: true }, "9,7"],
  [0.5, 0, {}, "1"],
  [337.5 / 7.8, 2, {}, "43,27"],
  [-0.004999, 2, { signed: true }, "0,00"],
  [1e-7, 2, {}, "0,00"],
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
  ["− 2 , 5", -2.5],
  // A blank between digits is a slip, not a thousands separator: no lens value is read ten times larger.
  ["−2 5", null],
  ["7 85", null],
  // Nor when the digits are parted by more than one blank.
  ["−2  5", null],
  ["7 \t85", null],
  ["7\u00a0 85", null],
  ["\t7,8\t", 7.8],
  ["7,8.0", null],
  ["Infinity", null],
  ["NaN", null],
  // Digits of other scripts are no digits of a measure.
  ["７,８", null],
  ["٧٫٨", null],
  // Pasted runs of digits that a double reads as infinity, or as zero.
  ["1".repeat(400), null],
  [`-${"9".repeat(400)}`, null],
  [`0,${"0".repeat(400)}1`, null],
  [`0,${"0".repeat(400)}`, 0],
])("parses %j as %d", (text, value) => {
  expect(parseNumber(text)).toBe(value);
});

test("the two roundings differ on negative halves and give no negative zero", () => {
  expect([roundHalfAway(-0.125, 2), roundHalfUp(-0.125, 2)]).toEqual([-0.13, -0.12]);
  expect([roundHalfAway(-0.001, 2), roundHalfUp(-0.001, 2)]).toEqual([0, 0]);
});

test.each([
  // 7.80 as a rounding gives it (156 × 0.05), and differences that binary subtraction misses by a hair.
  [8 - 156 * 0.05, 0.2],
  [7.6 - 7.45, 0.15],
  [7.8 - 7.65, 0.15],
  // Halves of the decimal value go away from zero, as they are shown.
  [7.805, 7.81],
  [-0.125, -0.13],
  // Never a negative zero (toBe tells them apart).
  [-0.001, 0],
])("%d is %d in whole hundredths", (value, rounded) => {
  expect(hundredths(value)).toBe(rounded);
});

test.each([
  [-30, 30, "Valeur attendue entre −30 et 30"],
  // One end only: no "entre 5" without its "et".
  [5, undefined, "Valeur attendue : au moins 5"],
  [undefined, -0.25, "Valeur attendue : au plus −0,25"],
  [undefined, undefined, "Valeur attendue"],
  // A model made in one diameter only: no range "entre 9,8 et 9,8".
  [9.8, 9.8, "Valeur attendue : 9,8"],
])("a cell bounded by %s and %s tells %s", (min, max, text) => {
  expect(expectedRangeText(min, max)).toBe(text);
});
