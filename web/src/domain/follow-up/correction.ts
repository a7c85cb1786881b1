import { type LensParameter, type LensRecord, type ParameterValues, withParameters } from "@/domain/lens";
import { takeChars } from "@/domain/text";
import { lensDifferences } from "./changes";

/** The fitter's word that the lens on the eye is not the one taken over from the earlier file. */
export interface LensCorrection {
  reason: string;
  /** The lens as taken over, before any correction. */
  previous: LensParameter[];
  /** ISO time. */
  at: string;
}

export const MAX_REASON_LENGTH = 300;

/** The values are kept as typed: they describe a lens that exists, so nothing follows from them. */
export const correctLens = (lens: LensRecord, values: ParameterValues): LensRecord =>
  withParameters(lens, values);

/** `lens` is the one about to be corrected. */
export const newCorrection = (
  lens: LensRecord,
  reason: string,
  earlier: LensCorrection | null | undefined,
  now: Date = new Date(),
): LensCorrection => ({
  reason: takeChars(reason, MAX_REASON_LENGTH).trim(),
  previous: earlier?.previous ?? lens.parameters,
  at: now.toISOString(),
});

/** The taken-over value of every corrected parameter, by name. */
export const correctedParameters = (
  correction: LensCorrection | null | undefined,
  lens: LensRecord,
): ParameterValues => (correction ? lensDifferences({ parameters: correction.previous }, lens) : {});

export const undoCorrection = (lens: LensRecord, correction: LensCorrection): LensRecord => ({
  ...lens,
  parameters: correction.previous,
});
