import type { Abacus } from "../../engine/abacus";

export type SoftFamily = "zymora" | "sovra" | "sovra_multi" | "ilvot";

export interface SoftFamilyTable {
  groupName: string;
  totalDiameters: readonly number[];
  /** Without one, the diameter follows the iris. */
  fixedDiameter?: number;
  /** Added to the mean K to get the base curve: by total diameter, or the same for all. */
  baseCurveAddend: Abacus | number;
  baseCurves: readonly number[];
  /** The addition made for wanted additions below each key. */
  additions?: Abacus;
}

export const SOFT_FAMILIES: Readonly<Record<SoftFamily, SoftFamilyTable>> = {
  zymora: {
    groupName: "Soft_Zymora",
    totalDiameters: [13.8, 14.3, 14.8],
    baseCurveAddend: 0.5,
    baseCurves: [7.5, 7.8, 8.1, 8.4, 8.7, 9, 9.3, 9.6],
  },
  sovra: {
    groupName: "Soft_SOVRA",
    totalDiameters: [13.8, 14.3, 14.8],
    fixedDiameter: 14.3,
    baseCurveAddend: [
      [13.8, 0.6],
      [14.3, 0.8],
      [14.8, 1],
    ],
    baseCurves: [7.5, 7.8, 8.1, 8.4, 8.7, 9, 9.3, 9.6],
  },
  sovra_multi: {
    groupName: "Soft_SOVRAMulti",
    totalDiameters: [14, 14.5],
    fixedDiameter: 14,
    baseCurveAddend: [
      [14, 0.8],
      [14.5, 1],
    ],
    baseCurves: [8.1, 8.4, 8.7, 9, 9.3],
    additions: [
      [2.125, 1.75],
      [2.875, 2.5],
      [Number.POSITIVE_INFINITY, 3.25],
    ],
  },
  ilvot: {
    groupName: "Soft_DODEV",
    totalDiameters: [13.8, 14.2, 14.6],
    fixedDiameter: 14.2,
    baseCurveAddend: [
      [13.8, 0.5],
      [14.2, 0.7],
      [14.6, 0.9],
    ],
    baseCurves: [7.7, 8, 8.3, 8.6, 8.9, 9.2, 9.5, 9.8],
    additions: [
      [1.625, 1],
      [2.375, 2],
      [Number.POSITIVE_INFINITY, 3],
    ],
  },
};
