import {
  calculable_model,
  catalogue_entry,
  checkEccentricities,
  checkRefraction,
  compute_first_lens,
  defaultMaterial,
  type ExpressMeasures,
  eccentricityBlock,
  type FittingContext,
  type KeratoUnit,
  k_order_problem,
  type LensFamily,
  lastSegment,
  lens_made_problems,
  type ModelSuggestions,
  material_id,
  materialContext,
  meanK,
  normalise_measures,
  type ParameterValues,
  refusedMeasure,
  suggest_models,
} from "../lens";
import { type BySide, otherSide, type Side } from "../side";
import type { CalcEye, CalcResult, EyeChoices } from "../visits";
import { eccentricityOutOfRange, kOutOfRange, type OutOfRange, outOfRangeText } from "./k-range";

/** What the fitter has entered for one eye. */
export interface EyeDraft extends EyeChoices {
  /** The one model for which `overrides` hold. */
  overridesFor: string | null;
}

export interface EyeCalculation {
  result: CalcResult;
  /** Null without a family. */
  suggestions: ModelSuggestions | null;
  /** The rigid material that serves while the fitter has chosen none. */
  defaultMaterial: string | null;
  /** Why the model gave no lens. */
  error: string | null;
  /** Set when it is a K or an eccentricity that the model cannot be computed with. */
  outOfRange: OutOfRange | null;
  /** The measures that stand in the way of a lens: contradictory, beyond the model, or missing. */
  flagged: readonly MeasureKey[];
  /** Why the lens computed is not made: each of its values outside its model's range. */
  unmade: readonly string[];
}

export type MeasureKey = keyof ExpressMeasures;

/** Values that a model may ask for, tried in place of a missing one to learn whether it is the one asked. */
const USUAL_MEASURES: Partial<Record<MeasureKey, number>> = {
  eccentricity: 0.5,
  steepEccentricity: 0.5,
  hvid: 11.8,
  pupilDiameter: 4,
  addition: 2,
  axis: 90,
  keratoAxis: 90,
};

const isMissing = (measures: ExpressMeasures, key: MeasureKey) =>
  // The engine reads an addition of 0 as none.
  measures[key] === null || (key === "addition" && measures.addition === 0);

/** The measures that the model needs and the eye lacks, for a computation that failed with `error`. */
function missingMeasures(
  compute: (measures: ExpressMeasures) => string | null,
  measures: ExpressMeasures,
  error: string,
): MeasureKey[] {
  const radii = (["kFlat", "kSteep"] as const).filter((key) => measures[key] === null);
  if (radii.length > 0) return radii;
  const tried = Object.entries(USUAL_MEASURES).filter(([key]) => isMissing(measures, key as MeasureKey));
  return tried.flatMap(([key, usual]) =>
    compute({ ...measures, [key]: usual }) === error ? [] : [key as MeasureKey],
  );
}

export function startEyeDraft(given: Partial<CalcEye> = {}): EyeDraft {
  const model = given.model || null;
  const family = given.family ?? (catalogue_entry(model) ?? calculable_model(model))?.family ?? null;
  return {
    measures: normalise_measures(given.measures),
    model,
    material: given.material ?? null,
    family,
    auto: given.auto ?? (family !== null && model === null),
    overrides: given.overrides ?? {},
    overridesFor: model,
  };
}

// A material belongs to its family: kept, it would be saved on a lens that is not made in it.
const inFamily = (eye: EyeDraft, family: LensFamily | null): EyeDraft => ({
  ...eye,
  family,
  model: null,
  material: null,
  auto: family !== null,
});

/** A measured fellow eye that has no family yet takes the same one. */
export function chooseFamily(
  eyes: BySide<EyeDraft>,
  side: Side,
  family: LensFamily | null,
): BySide<EyeDraft> {
  const fellow = eyes[otherSide(side)];
  const follows = family !== null && fellow.family === null && fellow.measures.kFlat !== null;
  return {
    ...eyes,
    [side]: inFamily(eyes[side], family),
    [otherSide(side)]: follows ? inFamily(fellow, family) : fellow,
  };
}

function defaultRigidMaterial(model: string, side: Side, eye: EyeDraft, { birthDate }: FittingContext) {
  const choice = defaultMaterial(model, side, materialContext(eye.measures, { birthDate }));
  return choice && material_id(lastSegment(choice.material));
}

export function calculateEye(
  eye: EyeDraft,
  side: Side,
  context: FittingContext,
  solanceProgressiveBiometry: boolean,
): EyeCalculation {
  const { measures, family, auto } = eye;
  const suggestions = family && suggest_models(family, measures, context);
  const model = auto ? (suggestions?.models[0] ?? null) : eye.model;
  const fallback = model && family === "rigid" ? defaultRigidMaterial(model, side, eye, context) : null;
  const material = eye.material ?? fallback;
  const overrides: ParameterValues = model === eye.overridesFor ? eye.overrides : {};
  const options = { material, solanceProgressiveBiometry };
  const compute = (typed: ExpressMeasures) =>
    model ? compute_first_lens(model, typed, options, overrides) : null;
  // A lens computed on measures that contradict each other, beyond what the model takes, or on a measure that
  // its field refuses (kept from before, or given by the platform), is no lens.
  const contradiction = k_order_problem(measures);
  const eccentric = model && !contradiction ? eccentricityOutOfRange(model, measures) : null;
  const refused = contradiction || eccentric ? null : refusedMeasure(measures);
  const held = contradiction ?? refused?.problem ?? null;
  const { lens, error } = (!held && !eccentric && compute(measures)) || {
    lens: null,
    error: model ? held : null,
  };
  const outOfRange =
    eccentric ?? (model && error && !held ? kOutOfRange(model, measures, options, overrides) : null);
  const flagged: readonly MeasureKey[] = contradiction
    ? ["kFlat", "kSteep"]
    : refused
      ? [refused.measure]
      : (outOfRange?.keys ??
        (error ? missingMeasures((typed) => compute(typed)?.error ?? null, measures, error) : []));
  return {
    result: { measures, model, material, family, auto, overrides, lens },
    suggestions,
    defaultMaterial: fallback,
    error,
    outOfRange,
    flagged,
    unmade: lens ? lens_made_problems(lens) : [],
  };
}

/** Why the lens computed cannot be saved as this eye's lens: null when its model is made with every value. */
export const unmadeText = ({ unmade }: Pick<EyeCalculation, "unmade">): string | null =>
  unmade.length > 0 ? `La lentille calculée ne se fabrique pas ainsi : ${unmade.join(", ")}.` : null;

/**
 * Why this eye's lens cannot be saved, of the reasons its column shows: null when none stands in the way.
 * With `lensOptional`, a lens that could not be computed holds nothing back: the eye goes without one, and
 * the calculation with its topographies, from which the platform reads what it lacks here, such as the K.
 */
export function eyeRefusal(
  calculation: EyeCalculation,
  unit: KeratoUnit,
  lensOptional = false,
): string | null {
  const { result, error, outOfRange } = calculation;
  return (
    k_order_problem(result.measures) ??
    eyeBlock(result) ??
    (outOfRange && outOfRangeText(outOfRange, unit)) ??
    (lensOptional ? null : error) ??
    unmadeText(calculation)
  );
}

/** Why no lens may be ordered for this eye: eccentricities that its family of lens cannot take. */
export const eyeBlock = ({ measures, family }: Pick<EyeChoices, "measures" | "family">): string | null =>
  family && eccentricityBlock(family, measures.eccentricity, measures.steepEccentricity);

/** What is doubtful in an eye's measures for its family of lens. */
export function measureWarnings({ measures, family }: Pick<EyeChoices, "measures" | "family">): string[] {
  const { sphere, cylinder, kFlat, kSteep, keratoAxis, eccentricity, steepEccentricity } = measures;
  if (!family) return [];
  const comparable =
    family !== "soft" &&
    meanK(measures) !== null &&
    !k_order_problem(measures) &&
    (sphere ?? cylinder) !== null;
  return [
    ...(comparable ? checkRefraction(measures, { kFlat, kSteep, axis: keratoAxis }) : []),
    ...checkEccentricities(family, eccentricity, steepEccentricity).messages,
  ];
}
