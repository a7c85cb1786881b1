import { isFiniteNumber } from "@/domain/numbers";
import { material_id } from "../catalogue/rigid-materials";
import { type EngineEye, eye_from_measures } from "../engine/eye";
import { meanK } from "../measures/keratometry";
import { normalise_measures, type RawMeasures } from "../measures/measures";
import { calculable_model, VANTOR_K } from "../models/calculable-models";
import { type ExtraInput, lensComputer } from "../models/lens-model";
import { type LensRecord, PARAM, type ParameterValues, parameterList } from "../record/lens-record";
import { type LensFamily, typeOfFamily } from "../record/lens-type";
import { round_to_decimals, round_to_step } from "../record/rounding";
import { MISSING_KERATOMETRY, vantor_k_lens } from "./vantor-k";

export interface LensOptions {
  /** A rigid material's id or key. Its refractive index enters the toric rules. */
  material?: string | null;
  solanceProgressiveBiometry?: boolean;
}

export type LensResult<Lens = LensRecord> = { lens: Lens; error: null } | { lens: null; error: string };

export const NOT_CALCULABLE = "Ce modèle n'est pas calculé par Orvane.";

export const lensFailure = (cause: unknown): { lens: null; error: string } => ({
  lens: null,
  error: cause instanceof Error ? cause.message : String(cause),
});

export const extraInput = (family: LensFamily, options: LensOptions): ExtraInput => ({
  material: family === "rigid" ? material_id(options.material) : null,
  preferences: { solanceProgressiveBiometry: options.solanceProgressiveBiometry === true },
});

const GRADED_TORIC = ["lens:rigid:nerio_vantor_ti", "lens:rigid:nerio_zym_ti"];
const GRADED = [
  ...GRADED_TORIC,
  "lens:rigid:nerio_vantor",
  "lens:rigid:nerio_vantor_te",
  "lens:rigid:nerio_vantor_bito",
  "lens:rigid:nerio_zym",
  "lens:rigid:nerio_zym_te",
];

/** The values that a first lens starts from in place of the engine's. */
function default_lens_params(modelId: string, measures: RawMeasures): ParameterValues {
  if (!GRADED.includes(modelId)) return {};
  const defaults: ParameterValues = { [PARAM.totalDiameter]: 9.9 };
  const { kFlat, kSteep } = normalise_measures(measures);
  if (GRADED_TORIC.includes(modelId) && kFlat !== null && kSteep !== null) {
    defaults[PARAM.baseCurve] = round_to_decimals(round_to_step(kFlat - 0.05, 0.05), 2);
    defaults[PARAM.steepBaseCurve] = round_to_decimals(round_to_step(kSteep + 0.1, 0.05), 2);
  }
  return defaults;
}

/** The lens to try first on this eye, around the values that the fitter has `given`. Never throws. */
export function compute_first_lens(
  modelId: string,
  measures: RawMeasures,
  options: LensOptions = {},
  given: ParameterValues = {},
): LensResult {
  return firstLensComputer(modelId, measures, options)(given);
}

/**
 * `compute_first_lens` of one model on one eye, for one set of given values after another: what depends only
 * on the model and the eye is worked out once.
 */
export function firstLensComputer(
  modelId: string,
  measures: RawMeasures,
  options: LensOptions = {},
): (given?: ParameterValues) => LensResult {
  const family = calculable_model(modelId)?.family;
  if (!family) return () => lensFailure(NOT_CALCULABLE);
  if (meanK(measures) === null) return () => lensFailure(MISSING_KERATOMETRY);

  const identity = { model: modelId, type: typeOfFamily(family) };
  if (modelId === VANTOR_K) {
    return (given = {}) => {
      const { parameters, error } = vantor_k_lens(measures, given);
      return parameters ? { lens: { ...identity, parameters }, error: null } : lensFailure(error);
    };
  }
  let prepared: { defaults: ParameterValues; extra: ExtraInput; eye: EngineEye };
  try {
    prepared = {
      defaults: default_lens_params(modelId, measures),
      extra: extraInput(family, options),
      eye: eye_from_measures(measures),
    };
  } catch (cause) {
    return () => lensFailure(cause);
  }
  const { defaults, extra, eye } = prepared;
  const compute = lensComputer(family);
  return (given = {}) => {
    try {
      const fixed = { ...defaults, ...given };
      const computed = compute(modelId, eye, fixed, extra).parameters;
      const kept = parameterList(fixed).filter(
        ({ name, value }) => isFiniteNumber(value) && !computed.some((entry) => entry.name === name),
      );
      const material = extra.material ? { material: extra.material } : {};
      return { lens: { ...identity, ...material, parameters: [...kept, ...computed] }, error: null };
    } catch (cause) {
      return lensFailure(cause);
    }
  };
}
