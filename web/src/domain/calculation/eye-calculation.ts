import {
  calculable_model,
  catalogue_entry,
  checkEccentricities,
  checkRefraction,
  compute_first_lens,
  defaultMaterial,
  eccentricityBlock,
  type FittingContext,
  k_order_problem,
  type LensFamily,
  lastSegment,
  type ModelSuggestions,
  material_id,
  materialContext,
  meanK,
  normalise_measures,
  type ParameterValues,
  suggest_models,
} from "../lens";
import { type BySide, otherSide, type Side } from "../side";
import type { CalcEye, CalcResult, EyeChoices } from "../visits";
import { eccentricityOutOfRange, kOutOfRange, type OutOfRange } from "./k-range";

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
  const { lens, error } = model
    ? compute_first_lens(model, measures, options, overrides)
    : { lens: null, error: null };
  return {
    result: { measures, model, material, family, auto, overrides, lens },
    suggestions,
    defaultMaterial: fallback,
    error,
    outOfRange:
      model && error
        ? (kOutOfRange(model, measures, options, overrides) ??
          eccentricityOutOfRange(model, measures, undefined, options, overrides))
        : null,
  };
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
