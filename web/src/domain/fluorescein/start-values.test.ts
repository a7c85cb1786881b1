import { describe, expect, it } from "vitest";
import {
  nerioDsBaseCurve,
  solanceBaseCurve,
  torvekBaseCurve,
  toTwentieth,
  vantorBaseCurve,
} from "./start-values";

describe("recommended base curves on a halfway value", () => {
  // Each radius falls exactly halfway between two made radii: it goes to the larger one, as on paper.
  it.each([
    ["Solance, Km 7,825 at ØT 9,5 (+0,05)", () => solanceBaseCurve((7.85 + 7.8) / 2, 9.5), 7.9],
    ["Solance, Km 8,075 at ØT 9,5 (+0,05)", () => solanceBaseCurve((8.1 + 8.05) / 2, 9.5), 8.15],
    ["Solance, Km 7,325 at ØT 11 (+0,10)", () => solanceBaseCurve((7.35 + 7.3) / 2, 11), 7.45],
    ["NERIO DS, Km 7,575 at ØT 8,5 (+0,05)", () => nerioDsBaseCurve((7.6 + 7.55) / 2, 8.5), 7.65],
    ["TORVEK, Km 7,825 − 0,10", () => torvekBaseCurve(7.85, 7.8), 7.75],
    ["NERIO Vantor, Kf 7,925 − 0,10", () => vantorBaseCurve(7.925), 7.85],
    ["a radius of 7,875", () => toTwentieth(7.875), 7.9],
  ])("%s", (_, recommend, expected) => {
    expect(recommend()).toBe(expected);
  });

  it("stays on the grid elsewhere", () => {
    expect([7.82, 7.83, 7.87, 7.88].map(toTwentieth)).toEqual([7.8, 7.85, 7.85, 7.9]);
  });
});
