import { type LensRecord, parameterValue } from "@/domain/lens";
import {
  analyseOrthok,
  type CurvatureMode,
  centreText,
  type OrthokAnalysis,
  oncePerList,
  type Points,
  type TopographyDifference,
  type Treatment,
  topographyDifference,
} from "@/domain/topography";
import type { Detected } from "../examination";
import { powerParameter, treatmentFamily } from "./lens";

export interface TreatmentReading {
  difference: TopographyDifference;
  analysis: OrthokAnalysis;
}

export function treatmentOf(
  lens: LensRecord | null | undefined,
  pupil: number | null | undefined,
): Treatment {
  const family = treatmentFamily(lens?.model);
  return { family, target: parameterValue(lens?.parameters, powerParameter(family)), pupil };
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
  if (!readings.has(key)) {
    const difference = topographyDifference(initial, control, mode);
    readings.set(key, difference && { difference, analysis: analyseOrthok(difference, treatment) });
  }
  return readings.get(key) ?? null;
}

export const detectedOf = (analysis: OrthokAnalysis): Detected | null =>
  analysis.answers && { ...analysis.answers, centre: centreText(analysis) };
