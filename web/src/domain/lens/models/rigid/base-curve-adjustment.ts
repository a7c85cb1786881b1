import { type Abacus, firstAtLeast } from "../../engine/abacus";
import { OrvaneError } from "../../engine/orvane-error";
import { lastSegment } from "../../record/ids";

interface Adjustment {
  models: string[];
  /** The adjustment for total diameters up to each key. */
  steps: Abacus;
  otherwise: number;
}

const ADJUSTMENTS: Adjustment[] = [
  {
    models: ["nerio_vantor", "nerio_vantor_te", "nerio_zym", "nerio_zym_te"],
    steps: [
      [9.6, -0.1],
      [10.5, -0.05],
    ],
    otherwise: 0,
  },
  {
    models: ["nerio_as_xl", "nerio_as_xl_te"],
    steps: [
      [8.7, -0.05],
      [9.6, 0],
      [10.5, 0.05],
    ],
    otherwise: 0.1,
  },
  {
    models: ["nerio_ds", "nerio_ds_te"],
    steps: [
      [8, 0],
      [8.5, 0.05],
      [10, 0.1],
      [10.5, 0.15],
    ],
    otherwise: 0.2,
  },
  { models: ["solance_prog_as", "solance_prog_as_te"], steps: [], otherwise: 0.1 },
  {
    models: ["solance_prog_ds", "solance_prog_ds_te"],
    steps: [
      [8, -0.1],
      [8.5, -0.05],
      [9, 0],
      [10, 0.05],
    ],
    otherwise: 0.1,
  },
  {
    models: ["solance_prog_ti", "solance_prog_bito"],
    steps: [
      [8, -0.15],
      [8.5, -0.1],
      [9, -0.05],
      [10, 0],
    ],
    otherwise: 0.05,
  },
  {
    models: ["nerio_vantor_ti", "nerio_vantor_bito", "nerio_zym_ti"],
    steps: [
      [9.6, -0.05],
      [10.5, 0],
    ],
    otherwise: 0.05,
  },
  {
    models: ["nerio_as_ti", "nerio_as_dt", "nerio_bito"],
    steps: [
      [9, -0.05],
      [9.9, 0],
    ],
    otherwise: 0.05,
  },
  { models: ["torvek", "torvek_te"], steps: [], otherwise: -0.1 },
  { models: ["torvek_ti"], steps: [], otherwise: -0.25 },
];

/** The models that are fitted looser along the steep meridian, so that they can slide on it. */
const STEEP_SLIDING = [
  "solance_prog_ti",
  "solance_prog_bito",
  "nerio_vantor_ti",
  "nerio_vantor_bito",
  "nerio_zym_ti",
  "nerio_as_ti",
  "nerio_bito",
  "torvek_ti",
];

/** What a model adds to the corneal radius to get its base curve at this total diameter. */
export function baseCurveAdjustment(modelId: string, totalDiameter: number, steepMeridian = false): number {
  const key = lastSegment(modelId);
  const row = ADJUSTMENTS.find(({ models }) => models.includes(key));
  if (!row) throw new OrvaneError("no r0 adjustment for this model in the table", 500);
  const adjustment = firstAtLeast(row.steps, totalDiameter) ?? row.otherwise;
  return steepMeridian && STEEP_SLIDING.includes(key) ? adjustment + 0.15 : adjustment;
}
