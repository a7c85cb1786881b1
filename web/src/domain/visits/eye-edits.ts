// What an edit of one eye gives: the new eye and what its lens was calculated from, or a refusal.

import { eccentricityOutOfRange, kOutOfRange, outOfRangeText } from "../calculation/k-range";
import {
  calculable_model,
  compute_first_lens,
  type ExpressMeasures,
  edit_range_problem,
  familyOfModel,
  k_order_problem,
  type LensOptions,
  lens_made_problems,
  MEASURE_FIELDS,
  type MeasureFieldKey,
  made_value_problem,
  material_and_color_label,
  material_id,
  materialKeptFor,
  minimal_fixed_parameters,
  model_label,
  normalise_measures,
  type ParameterValues,
  parameter_label,
  parameterName,
  recompute_after_edit,
  refusedMeasure,
  steep_order_problem,
  unrounded_value_problem,
  withParameters,
} from "../lens";
import type { Side } from "../side";
import { joinPresent } from "../text";
import { storedCalcEye } from "./calculation";
import { changesText, valueText } from "./change-texts";
import type { CalcEye, LocalDocument, LocalFile } from "./document";
import { type EyeRecord, eyeOf, type FittedLens, withEye } from "./eye";

export type ValueChange =
  { kind: "measure"; field: MeasureFieldKey; value: number } | { kind: "param"; name: string; value: number };

export interface EditMessage {
  kind: "success" | "info" | "error";
  title: string;
  detail?: string;
  /** The edit was kept, but its lens is none to order: it could not be recomputed for it, or is not made so. */
  staleLens?: boolean;
}

/** Without `changes` the edit is refused, and the message says why. */
export interface EyeEdit {
  changes?: Pick<LocalDocument, "eyes" | "calc">;
  message?: EditMessage;
}

type EditedFile = Pick<LocalFile, "kind" | "data">;

const EYE_WORDS: Record<Side, string> = { OD: "pour l'œil droit", OG: "pour l'œil gauche" };

const refusal = (title: string, detail: string): EyeEdit => ({ message: { kind: "error", title, detail } });

/** An edit kept whose recomputed lens is not made so: it must not pass for one to order. */
const notMade = (kept: string, outside: readonly string[]) =>
  `${kept} ; la lentille recalculée ne se fabrique pas ainsi, elle ne peut pas être commandée : ${outside.join(", ")}.`;

/**
 * The model's lens on these measures, or why there is none in the fitter's words: an eccentricity outside
 * the range the model is calculated with (an ortho-K lens is fitted on an ellipse), or a K beyond what it
 * takes, is named with that range, as the calculation names it, in place of the engine's own text; a measure
 * that its field refuses, kept from before or given by the platform, with its field's range.
 */
function computeOn(
  model: string,
  measures: ExpressMeasures,
  options: LensOptions,
  overrides: ParameterValues,
) {
  const eccentric = eccentricityOutOfRange(model, measures);
  if (eccentric) return { lens: null, error: outOfRangeText(eccentric, "mm") };
  const refused = refusedMeasure(measures);
  if (refused) return { lens: null, error: refused.problem };
  const result = compute_first_lens(model, measures, options, overrides);
  const radii = result.lens ? null : kOutOfRange(model, measures, options, overrides);
  return radii ? { lens: null, error: outOfRangeText(radii, "mm") } : result;
}

const rigidMaterial = (model: string | undefined, material: string | null | undefined) =>
  familyOfModel(model) === "rigid" ? material_id(material) : null;

/** One eye of a file as the engine sees it. A lens entered by hand has no `model`: it is never recomputed. */
function contextOf({ kind, data }: EditedFile, side: Side) {
  const eye = eyeOf(data.eyes, side) ?? { side };
  const stored = data.calc?.eyes?.[side];
  const model = kind === "saisie" ? null : calculable_model(eye.lens?.model);
  // Measures that the eye record does not keep, as the myopia control, are those its lens was made with.
  const measures = normalise_measures(storedCalcEye(data, side).measures);
  const solanceProgressiveBiometry = data.calc?.preferences?.solanceProgressiveBiometry === true;
  const options = { material: rigidMaterial(model?.id, eye.lens?.material), solanceProgressiveBiometry };

  /** Of a rigid lens that was not calculated here, the values that make it what it is. */
  function fixedValues(): ParameterValues {
    if (stored?.overrides) return stored.overrides;
    if (model?.family !== "rigid" || !eye.lens?.parameters.length) return {};
    return minimal_fixed_parameters(model.id, measures, eye.lens, options);
  }

  function saved(edited: EyeRecord, state: { measures?: ExpressMeasures; overrides: ParameterValues }) {
    const id = edited.lens?.model;
    const calcEye: CalcEye = {
      measures,
      model: id || null,
      material: rigidMaterial(id, edited.lens?.material),
      family: familyOfModel(id),
      auto: false,
      ...state,
    };
    const at = new Date().toISOString();
    const calc = {
      at,
      eyes: { ...data.calc?.eyes, [side]: calcEye },
      preferences: { solanceProgressiveBiometry },
    };
    return { eyes: withEye(data.eyes, edited), calc };
  }

  return { eye, model, measures, options, fixedValues, saved };
}

const recomputed = (lens: FittedLens, { parameters }: FittedLens, fixed: ParameterValues): FittedLens => ({
  ...lens,
  parameters,
  manual: Object.keys(fixed),
});

export function editDesign(file: EditedFile, side: Side, model: string): EyeEdit {
  const { eye, measures, options, saved } = contextOf(file, side);
  // A design of the same family keeps the material and tint chosen before wherever it is made in them.
  const sameFamily = familyOfModel(eye.lens?.model) === familyOfModel(model);
  const kept = sameFamily ? materialKeptFor(model, eye.lens?.material, eye.lens?.color) : null;
  const material = rigidMaterial(model, kept?.material ?? eye.lens?.material);
  const computed = computeOn(model, measures, { ...options, material }, {});
  if (!computed.lens)
    return refusal("Design non calculé", computed.error || "Ce modèle n'a pas pu être calculé.");
  const lens = kept ? { ...computed.lens, ...kept } : computed.lens;
  const title = `${model_label(model)} ${EYE_WORDS[side]}`;
  const outside = lens_made_problems(lens);
  return {
    changes: saved({ ...eye, lens }, { overrides: {} }),
    message:
      outside.length > 0
        ? { kind: "info", title, detail: notMade("Design enregistré", outside), staleLens: true }
        : { kind: "success", title, detail: "Lentille recalculée sur ce poste avec les mesures du dossier." },
  };
}

export function editMaterial(
  file: EditedFile,
  side: Side,
  material: string | null,
  color: string | null,
): EyeEdit {
  const { eye, model, measures, options, fixedValues, saved } = contextOf(file, side);
  if (!eye.lens) return {};
  const overrides = fixedValues();
  const title = `${material_and_color_label(material, color) ?? "Matériau"} ${EYE_WORDS[side]}`;
  const done = (lens: FittedLens, detail: string, staleLens = false): EyeEdit => ({
    changes: saved({ ...eye, lens }, { overrides }),
    message: { kind: "success", title, detail, staleLens },
  });

  const lens = { ...eye.lens, material, color };
  if (model?.family !== "rigid") return done(lens, "Matériau enregistré.");
  const result = computeOn(model.id, measures, { ...options, material: material_id(material) }, overrides);
  if (!result.lens)
    return done(lens, `Matériau enregistré ; lentille non recalculée : ${result.error}`, true);
  const outside = lens_made_problems(result.lens);
  if (outside.length > 0) {
    return {
      changes: saved({ ...eye, lens: recomputed(lens, result.lens, overrides) }, { overrides }),
      message: { kind: "info", title, detail: notMade("Matériau enregistré", outside), staleLens: true },
    };
  }
  const moved = changesText(lens, result.lens);
  return done(
    recomputed(lens, result.lens, overrides),
    moved
      ? `Recalculée avec l'indice du nouveau matériau : ${moved}.`
      : "Paramètres inchangés avec ce matériau.",
  );
}

function editMeasure(file: EditedFile, side: Side, field: MeasureFieldKey, value: number): EyeEdit {
  const { eye, model, options, fixedValues, saved, ...before } = contextOf(file, side);
  const title = `${MEASURE_FIELDS[field].label} : ${valueText(value)}`;
  const measures = { ...before.measures, [MEASURE_FIELDS[field].measure]: value };

  const problem = (field === "kFlat" || field === "kSteep") && k_order_problem(measures);
  if (problem)
    return refusal(
      `${title} non enregistré`,
      field === "kFlat" ? `${problem} Modifiez d'abord Ks.` : problem,
    );

  const overrides = fixedValues();
  const changesWith = (lens: EyeRecord["lens"]) =>
    saved({ ...eye, [field]: value, lens }, { measures, overrides });
  if (!model || !eye.lens) return { changes: changesWith(eye.lens) };
  const { lens, error } = computeOn(model.id, measures, options, overrides);
  const outside = lens ? lens_made_problems(lens) : [];
  if (lens && outside.length > 0) {
    return {
      changes: changesWith(recomputed(eye.lens, lens, overrides)),
      message: {
        kind: "info",
        title,
        detail: notMade("Mesure enregistrée", outside),
        staleLens: true,
      },
    };
  }
  if (lens) return { changes: changesWith(recomputed(eye.lens, lens, overrides)) };
  return {
    changes: changesWith(eye.lens),
    message: {
      kind: "info",
      title,
      detail: `Mesure enregistrée ; lentille non recalculée : ${error}`,
      staleLens: true,
    },
  };
}

function consequences(typed: number, kept: number, followers: readonly string[]): string {
  const verb = followers.length > 1 ? "Recalculés" : "Recalculé";
  return joinPresent(
    [
      Math.abs(kept - typed) > 1e-6 && `Ramené au pas fabriqué (${valueText(kept)}).`,
      followers.length > 0 && `${verb} en conséquence : ${followers.map(parameter_label).join(", ")}.`,
    ],
    " ",
  );
}

function editParameter(file: EditedFile, side: Side, name: string, value: number): EyeEdit {
  const { eye, model, measures, options, fixedValues, saved } = contextOf(file, side);
  if (!eye.lens) return {};
  const label = parameter_label(name);
  // Before the engine, whose own refusal of such a value says nothing of the range. A value between two steps
  // is left to the engine, which brings it to one, unless nothing is computed.
  const computed = model && eye.lens.parameters.length > 0;
  const outside = (computed ? unrounded_value_problem : made_value_problem)(eye.lens.model, name, value);
  if (outside) return refusal(`${label} non modifié`, outside);
  if (!model || eye.lens.parameters.length === 0) {
    const overrides = { ...fixedValues(), [name]: value };
    const lens = withParameters(eye.lens, { [name]: value });
    const crossed = steep_order_problem(lens.parameters);
    if (crossed) return refusal(`${label} non modifié`, crossed);
    const manual = file.kind === "saisie" ? lens.parameters.map((each) => each.name) : Object.keys(overrides);
    return { changes: saved({ ...eye, lens: { ...lens, manual } }, { overrides }) };
  }

  const result = recompute_after_edit(model.id, measures, eye.lens, name, value, options);
  if (!result.lens) return refusal(`${label} non modifié`, result.error || "Valeur refusée par le calcul.");
  const moved = edit_range_problem(model.id, eye.lens.parameters, result.lens.parameters, name, result.kept);
  if (moved) return refusal(`${label} non modifié`, moved);
  const crossed = steep_order_problem(result.lens.parameters);
  if (crossed) return refusal(`${label} non modifié`, crossed);
  const overrides = { ...fixedValues(), [name]: result.kept };
  for (const follower of result.recomputed) delete overrides[follower];
  const detail = consequences(value, result.kept, result.recomputed);
  return {
    changes: saved({ ...eye, lens: recomputed(eye.lens, result.lens, overrides) }, { overrides }),
    message: detail ? { kind: "info", title: `${label} : ${valueText(result.kept)}`, detail } : undefined,
  };
}

export const editValue = (file: EditedFile, side: Side, change: ValueChange): EyeEdit =>
  change.kind === "measure"
    ? editMeasure(file, side, change.field, change.value)
    : editParameter(file, side, parameterName(change.name), change.value);
