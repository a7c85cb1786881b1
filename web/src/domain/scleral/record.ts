import { asObject, isObject } from "../json";
import type { Refraction } from "../lens";
import { finiteOrNull } from "../numbers";
import { type BySide, bySide, isSide, SIDES, type Side } from "../side";
import type { Answer, ControlStage, Indication, Question } from "./labels";
import { geometryOf, type OrderLens, orderFromTrial, type TrialLens, UNTRIED_GEOMETRY } from "./lens";
import { suggestedDiameters, trialFor } from "./trial-set";

export type Evaluation = { [Q in Question]?: Answer<Q> | null } & {
  acuity?: string;
  dailyWearHours?: number | null;
  centralClearance?: number | null;
  fluoBeyondLimbus?: boolean;
  debris?: boolean;
  reboundRedness?: boolean;
  overRef: Refraction;
  /** Of the marks, in degrees; `rotationDir` is as the examiner sees it. */
  rotation?: number | null;
  comment?: string;
};

/**
 * The longest texts of a fitting, in characters: a trial lens's reference ("16.0 ZT14"), an acuity ("10/10
 * faible"), and observations of a few lines, which a share of the file carries whole.
 */
export const VEVUDER_TEXT_LIMITS = { trialRef: 40, acuity: 60, comment: 400 } as const;

export interface ScleralEye {
  hvid: number | null;
  indication: Indication | null;
  /** Measured by OCT. */
  ocularSag: number | null;
  multifocal: boolean;
  spectacleAdd: number;
  trial: TrialLens;
  evaluation: Evaluation;
  order: OrderLens | null;
}

export interface ControlVisit {
  /** The file whose lens is controlled. */
  sourceId: string;
  orderedAt: string | null;
  stage: ControlStage | null;
}

export interface VevuderRecord {
  version: 1;
  dominantEye: Side | null;
  eyes: BySide<ScleralEye>;
  /** When the fitter marked the order as placed. */
  orderedAt: string | null;
  /** Null in a fitting. */
  visit: ControlVisit | null;
}

/** What a fitting takes from an eye of the file it is made from. */
interface EyeSeed {
  hvid?: number | null;
  addition?: number | null;
}

const blankEvaluation = (): Evaluation => ({ overRef: { sphere: 0, cylinder: 0, axis: 0 } });

function newEye({ hvid, addition }: EyeSeed = {}): ScleralEye {
  const firstTrial = trialFor(null, suggestedDiameters(hvid)?.main ?? 16);
  return {
    hvid: finiteOrNull(hvid),
    indication: null,
    ocularSag: null,
    multifocal: false,
    spectacleAdd: addition ?? 0,
    trial: { ...firstTrial, ...UNTRIED_GEOMETRY, power: -2, wearMinutes: null },
    evaluation: blankEvaluation(),
    order: null,
  };
}

export const newVevuderRecord = (seeds: Partial<BySide<EyeSeed>> = {}): VevuderRecord => ({
  version: 1,
  dominantEye: null,
  eyes: bySide((side) => newEye(seeds[side])),
  orderedAt: null,
  visit: null,
});

const textOrNull = (value: unknown) => (typeof value === "string" ? value : null);

function readEye(value: unknown): ScleralEye {
  const stored = asObject(value);
  const blank = newEye();
  const readLens = (lens: unknown) => (isObject(lens) ? { ...orderFromTrial(blank.trial), ...lens } : null);
  const { lens, ...trial } = asObject(stored.trial);
  const worn = readLens(lens);
  const evaluation = asObject(stored.evaluation);
  return {
    ...blank,
    ...stored,
    trial: { ...blank.trial, ...trial, ...(worn && { lens: worn }) },
    evaluation: { ...evaluation, overRef: { ...blank.evaluation.overRef, ...asObject(evaluation.overRef) } },
    order: readLens(stored.order),
  };
}

function readVisit(value: unknown): ControlVisit | null {
  const { sourceId, orderedAt, stage } = asObject(value);
  if (typeof sourceId !== "string") return null;
  return { sourceId, orderedAt: textOrNull(orderedAt), stage: textOrNull(stage) as ControlStage | null };
}

/** A stored record, completed with the defaults of whatever it lacks. */
export function readVevuderRecord(value: unknown): VevuderRecord {
  const stored = asObject(value);
  return {
    version: 1,
    dominantEye: isSide(stored.dominantEye) ? stored.dominantEye : null,
    eyes: bySide((side) => readEye(asObject(stored.eyes)[side])),
    orderedAt: textOrNull(stored.orderedAt),
    visit: readVisit(stored.visit),
  };
}

/** The lens that the next control will find on the eye. */
export const lensInPlace = (eye: ScleralEye): OrderLens | null => eye.order ?? eye.trial.lens ?? null;

function eyeToControl(eye: ScleralEye): ScleralEye {
  const lens = lensInPlace(eye);
  const ref = eye.order ? "Lentille commandée" : eye.trial.ref;
  const trial = lens ? { ref, ...geometryOf(lens), power: lens.sphere, lens } : eye.trial;
  return { ...eye, trial: { ...trial, wearMinutes: null }, evaluation: blankEvaluation(), order: null };
}

/** The record of a new visit that controls the lenses of the file `sourceId`, a fitting or a control. */
export const vevuderControlRecord = (source: VevuderRecord, sourceId: string): VevuderRecord => ({
  ...source,
  eyes: bySide((side) => eyeToControl(source.eyes[side])),
  orderedAt: null,
  visit: { sourceId, orderedAt: source.orderedAt ?? source.visit?.orderedAt ?? null, stage: null },
});

/** The eye with another lens of the trial set on it. What was seen of the last one is forgotten. */
export function withRetrial(eye: ScleralEye, { diameter, shape }: OrderLens, ref: string): ScleralEye {
  const { overRef, flexure } = eye.evaluation;
  return {
    ...eye,
    trial: { ref, diameter, shape, ...UNTRIED_GEOMETRY, power: eye.trial.power, wearMinutes: null },
    evaluation: { overRef, flexure },
  };
}

/**
 * The record with one eye changed. Once no eye has a lens to order, nothing is ordered: the date of an order
 * that the fitter has cleared would otherwise come back on the next lens, as though it had been ordered then.
 */
export function withEyeChange(record: VevuderRecord, side: Side, change: Partial<ScleralEye>): VevuderRecord {
  const eyes = { ...record.eyes, [side]: { ...record.eyes[side], ...change } };
  const ordering = SIDES.some((each) => eyes[each].order);
  return { ...record, eyes, orderedAt: ordering ? record.orderedAt : null };
}
