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
  /**
   * When this eye's lens was marked as ordered. It outlives "Annuler", so that marking the order again leaves
   * the date of a lens that was not changed meanwhile; a change of the lens clears it.
   */
  orderedAt: string | null;
}

export interface ControlVisit {
  /** The file whose lens is controlled. */
  sourceId: string;
  /** The earliest of the eyes' order dates, which a file written before the eyes had theirs gives to both. */
  orderedAt: string | null;
  /** When the lens each eye wears was ordered, where it is known. */
  eyesOrderedAt: Partial<BySide<string>>;
  stage: ControlStage | null;
}

export interface VevuderRecord {
  version: 1;
  dominantEye: Side | null;
  eyes: BySide<ScleralEye>;
  /**
   * When the fitter marked the order as placed, null while it is not: the earliest of the ordered eyes' own
   * dates, which a file written before the eyes had them gives to both.
   */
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
    orderedAt: null,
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

function readEye(value: unknown, recordOrderedAt: string | null): ScleralEye {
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
    orderedAt: textOrNull(stored.orderedAt) ?? (isObject(stored.order) ? recordOrderedAt : null),
  };
}

function readVisit(value: unknown): ControlVisit | null {
  const { sourceId, orderedAt, eyesOrderedAt, stage } = asObject(value);
  if (typeof sourceId !== "string") return null;
  const stored = asObject(eyesOrderedAt);
  const dates: Partial<BySide<string>> = {};
  for (const side of SIDES) {
    const date = textOrNull(stored[side]);
    if (date) dates[side] = date;
  }
  return {
    sourceId,
    orderedAt: textOrNull(orderedAt),
    eyesOrderedAt: dates,
    stage: textOrNull(stage) as ControlStage | null,
  };
}

/** A stored record, completed with the defaults of whatever it lacks. */
export function readVevuderRecord(value: unknown): VevuderRecord {
  const stored = asObject(value);
  const orderedAt = textOrNull(stored.orderedAt);
  return {
    version: 1,
    dominantEye: isSide(stored.dominantEye) ? stored.dominantEye : null,
    eyes: bySide((side) => readEye(asObject(stored.eyes)[side], orderedAt)),
    orderedAt,
    visit: readVisit(stored.visit),
  };
}

/** The lens that the next control will find on the eye. */
export const lensInPlace = (eye: ScleralEye): OrderLens | null => eye.order ?? eye.trial.lens ?? null;

function eyeToControl(eye: ScleralEye): ScleralEye {
  const lens = lensInPlace(eye);
  const ref = eye.order ? "Lentille commandée" : eye.trial.ref;
  const trial = lens ? { ref, ...geometryOf(lens), power: lens.sphere, lens } : eye.trial;
  return {
    ...eye,
    trial: { ...trial, wearMinutes: null },
    evaluation: blankEvaluation(),
    order: null,
    orderedAt: null,
  };
}

/**
 * When the lens in place on each eye was ordered: the source's own order where it was marked as placed, else
 * what the source's visit knew of that eye (a visit written before the eyes had their dates: its one date).
 * An eye that the source orders anew without marking it has no known date: what its visit knew was of the lens
 * this order replaces.
 */
function orderedAtOfLensesInPlace(source: VevuderRecord): Partial<BySide<string>> {
  const marked = orderDates(source);
  const known = source.visit;
  const fromVisit = (side: Side) =>
    known &&
    !source.eyes[side].order &&
    (Object.keys(known.eyesOrderedAt).length > 0 ? known.eyesOrderedAt[side] : known.orderedAt);
  const dates: Partial<BySide<string>> = {};
  for (const side of SIDES) {
    const date = marked.find((each) => each.side === side)?.orderedAt ?? fromVisit(side);
    if (date) dates[side] = date;
  }
  return dates;
}

const earliest = (dates: string[]): string | null =>
  dates.reduce<string | null>(
    (first, date) => (first && Date.parse(first) <= Date.parse(date) ? first : date),
    null,
  );

/** The record of a new visit that controls the lenses of the file `sourceId`, a fitting or a control. */
export function vevuderControlRecord(source: VevuderRecord, sourceId: string): VevuderRecord {
  const eyesOrderedAt = orderedAtOfLensesInPlace(source);
  return {
    ...source,
    eyes: bySide((side) => eyeToControl(source.eyes[side])),
    orderedAt: null,
    visit: { sourceId, orderedAt: earliest(Object.values(eyesOrderedAt)), eyesOrderedAt, stage: null },
  };
}

/** The eye with another lens of the trial set on it. What was seen of the last one is forgotten. */
export function withRetrial(eye: ScleralEye, { diameter, shape }: OrderLens, ref: string): ScleralEye {
  const { overRef, flexure } = eye.evaluation;
  return {
    ...eye,
    trial: { ref, diameter, shape, ...UNTRIED_GEOMETRY, power: eye.trial.power, wearMinutes: null },
    evaluation: { overRef, flexure },
  };
}

const sameLens = (a: OrderLens | null, b: OrderLens | null) =>
  a === b ||
  (a !== null &&
    b !== null &&
    Object.keys({ ...a, ...b }).every(
      (key) => JSON.stringify(a[key as keyof OrderLens]) === JSON.stringify(b[key as keyof OrderLens]),
    ));

/**
 * The record with one eye changed. An eye whose lens changes is no longer ordered on its date. Once no eye has
 * a lens to order, nothing is ordered: the date of an order that the fitter has cleared would otherwise come
 * back on the next lens, as though it had been ordered then.
 */
export function withEyeChange(record: VevuderRecord, side: Side, change: Partial<ScleralEye>): VevuderRecord {
  const before = record.eyes[side];
  const eye = { ...before, ...change };
  if (!sameLens(before.order, eye.order)) eye.orderedAt = null;
  const eyes = { ...record.eyes, [side]: eye };
  const ordering = SIDES.some((each) => eyes[each].order);
  return { ...record, eyes, orderedAt: ordering ? record.orderedAt : null };
}

/**
 * The order marked as placed at `at`: each lens to order keeps the date it was marked on before, unless it has
 * changed since, and takes `at` otherwise. The order's date is the earliest of them.
 */
export function markOrdered(record: VevuderRecord, at: string): VevuderRecord {
  const eyes = bySide((side) => {
    const eye = record.eyes[side];
    return { ...eye, orderedAt: eye.order ? (eye.orderedAt ?? at) : null };
  });
  const dates = SIDES.flatMap((side) => eyes[side].orderedAt ?? []);
  return { ...record, eyes, orderedAt: earliest(dates) ?? at };
}

/** The order taken back to be changed. Each eye keeps its date until its lens changes. */
export const cancelOrdered = (record: VevuderRecord): VevuderRecord => ({ ...record, orderedAt: null });

/** The ordered eyes and the date each was ordered on, while the order is marked as placed. */
export function orderDates({ eyes, orderedAt }: VevuderRecord): { side: Side; orderedAt: string }[] {
  if (orderedAt === null) return [];
  return SIDES.flatMap((side) =>
    eyes[side].order ? { side, orderedAt: eyes[side].orderedAt ?? orderedAt } : [],
  );
}
