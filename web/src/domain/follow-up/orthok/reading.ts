import { type LensRecord, parameterValue } from "@/domain/lens";
import {
  analyseOrthok,
  type CurvatureMode,
  centreText,
  commonCurvatureRange,
  convertTopography,
  differenceRange,
  type OrthokAnalysis,
  oncePerList,
  type Points,
  type Range,
  type TopographyDifference,
  type Treatment,
  topographyDifference,
} from "@/domain/topography";
import type { Detected } from "../examination";
import { powerParameter, treatmentFamily } from "./lens";

export interface TreatmentReading {
  difference: TopographyDifference;
  analysis: OrthokAnalysis;
  /** Of the colours: one for the two compared maps, one for their difference. */
  ranges: { curvature: Range | null; difference: Range };
}

export function treatmentOf(
  lens: LensRecord | null | undefined,
  pupil: number | null | undefined,
): Treatment {
  const family = treatmentFamily(lens?.model);
  return { family, target: parameterValue(lens?.parameters, powerParameter(family)), pupil };
}

function read(
  initial: Points,
  control: Points,
  mode: CurvatureMode,
  treatment: Treatment,
): TreatmentReading | null {
  const difference = topographyDifference(initial, control, mode);
  if (!difference) return null;
  const compared = [initial, control].map((points) => convertTopography(points, mode).points);
  return {
    difference,
    analysis: analyseOrthok(difference, treatment),
    ranges: { curvature: commonCurvatureRange(compared), difference: differenceRange(difference.points) },
  };
}

const readingsOf = oncePerList(() => oncePerList(() => new Map<string, TreatmentReading | null>()));

/** What the nights of wear have done to the cornea; null when the maps do not overlap. Computed once. */
export function readTreatment(
  initial: Points,
  control: Points,
  mode: CurvatureMode,
  treatment: Treatment,
): TreatmentReading | null {
  const readings = readingsOf(initial)(control);
  const key = JSON.stringify([mode, treatment]);
  if (!readings.has(key)) readings.set(key, read(initial, control, mode, treatment));
  return readings.get(key) ?? null;
}

export const detectedOf = (analysis: OrthokAnalysis): Detected | null =>
  analysis.answers && { ...analysis.answers, centre: centreText(analysis) };
