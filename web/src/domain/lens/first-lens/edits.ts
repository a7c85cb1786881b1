import { eye_from_measures } from "../engine/eye";
import type { RawMeasures } from "../measures/measures";
import { wrapAxis } from "../measures/optics";
import { calculable_model, VANTOR_K } from "../models/calculable-models";
import { createLensModel } from "../models/lens-model";
import {
  type LensRecord,
  PARAM,
  type ParameterValues,
  parameterValues,
  withParameters,
} from "../record/lens-record";
import { family_of_type, familyOfModel } from "../record/lens-type";
import { round_to_decimals } from "../record/rounding";
import { extraInput, type LensOptions, lensFailure, NOT_CALCULABLE } from "./first-lens";
import { snapToVantorK, vantor_k_lens } from "./vantor-k";

/** `kept` is the edited parameter's value on its step; `recomputed` names the parameters that followed. */
type EditResult<Lens = LensRecord> =
  | { lens: Lens; error: null; kept: number; recomputed: string[] }
  | { lens: null; error: string; kept: null; recomputed: string[] };

type EditableLens = Pick<LensRecord, "parameters"> & { type?: string | null };

const editFailure = (cause: unknown): EditResult<never> => ({
  ...lensFailure(cause),
  kept: null,
  recomputed: [],
});

function editVantorK<Lens extends EditableLens>(
  measures: RawMeasures,
  lens: Lens,
  name: string,
  value: number,
): EditResult<Lens> {
  const kept = snapToVantorK(name, value);
  const given = { ...parameterValues(lens.parameters), [name]: kept };
  const recomputed = name === PARAM.baseCurve ? [PARAM.sphere] : [];
  for (const follower of recomputed) delete given[follower];
  const { parameters, error } = vantor_k_lens(measures, given);
  return parameters ? { lens: { ...lens, parameters }, error: null, kept, recomputed } : editFailure(error);
}

/** Sets one parameter and recomputes all that depends on it, whatever the lens held there. Never throws. */
export function recompute_after_edit<Lens extends EditableLens>(
  modelId: string,
  measures: RawMeasures,
  lens: Lens,
  name: string,
  value: number,
  options: LensOptions = {},
): EditResult<Lens> {
  const family = calculable_model(modelId)?.family;
  if (!family) return editFailure(NOT_CALCULABLE);
  if (!Number.isFinite(value)) return editFailure("Valeur invalide.");
  if (modelId === VANTOR_K) return editVantorK(measures, lens, name, value);

  try {
    const model = createLensModel(family, modelId);
    const input = {
      eye: eye_from_measures(measures),
      params: parameterValues(lens.parameters),
      ...extraInput(family, options),
    };
    const computed = model.computeDependencies(input, {}, { lastUpdated: { name, value } });
    const kept = round_to_decimals(model.values.optional(name) ?? value, 2);
    return {
      lens: withParameters(lens, { [name]: kept, ...parameterValues(computed) }),
      error: null,
      kept,
      recomputed: computed.map((entry) => entry.name),
    };
  } catch (cause) {
    return editFailure(cause);
  }
}

/** Without an engine model, a new base curve still changes the tear lens, by 5 dioptres a millimetre. */
function shiftBaseCurve(held: ParameterValues, baseCurve: number): ParameterValues {
  const delta = baseCurve - held[PARAM.baseCurve];
  const shifted: ParameterValues = {
    [PARAM.baseCurve]: round_to_decimals(baseCurve, 2),
    [PARAM.sphere]: round_to_decimals((held[PARAM.sphere] ?? 0) + 5 * delta, 2),
  };
  if (PARAM.steepBaseCurve in held) {
    shifted[PARAM.steepBaseCurve] = round_to_decimals(held[PARAM.steepBaseCurve] + delta, 2);
  }
  return shifted;
}

/** Sets one parameter and moves the others by as much as the engine would, so hand-made offsets survive. */
export function apply_edit<Lens extends EditableLens>(
  modelId: string,
  measures: RawMeasures,
  lens: Lens,
  name: string,
  value: number,
  options: LensOptions = {},
): Lens {
  if (!Number.isFinite(value)) return lens;
  const held = parameterValues(lens.parameters);
  const setAlone = () => withParameters(lens, { [name]: round_to_decimals(value, 2) });
  if (!(name in held)) return setAlone();

  const rigid = family_of_type(lens.type) === "rigid" || familyOfModel(modelId) === "rigid";
  if (name === PARAM.baseCurve && rigid && !calculable_model(modelId)) {
    return withParameters(lens, shiftBaseCurve(held, value));
  }

  const edited = recompute_after_edit(modelId, measures, lens, name, value, options);
  if (edited.error !== null) return setAlone();
  const after = parameterValues(edited.lens.parameters);
  const before = parameterValues(
    recompute_after_edit(modelId, measures, lens, name, held[name], options).lens?.parameters,
  );

  const changes = { [name]: edited.kept };
  for (const other of edited.recomputed) {
    if (!(other in held && other in before) || after[other] === before[other]) continue;
    const moved = round_to_decimals(held[other] + after[other] - before[other], 2);
    changes[other] = other === PARAM.cylinderAxis ? wrapAxis(moved) : moved;
  }
  return withParameters(lens, changes);
}
