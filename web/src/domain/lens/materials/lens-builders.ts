// The two ways to a lens that the platform accepts: computed from measures, or given and checked.
import type { Side } from "@/domain/side";
import { lens_made_problems } from "../catalogue/parameter-bounds";
import { compute_first_lens, type LensResult, lensFailure } from "../first-lens/first-lens";
import { lens_parameters_of_model } from "../first-lens/model-parameters";
import { normalise_measures, type RawMeasures } from "../measures/measures";
import { is_local_only_model } from "../models/calculable-models";
import { lastSegment } from "../record/ids";
import type { LensRecord, ParameterValues } from "../record/lens-record";
import { material_and_color_label, material_label } from "../record/material-labels";
import { isChild } from "../suggestions/age";
import { type FittingContext, STAFF_ROLE } from "../suggestions/preferences";
import { defaultMaterial, type MaterialChoice, type MaterialContext } from "./default-material";
import { type MaterialOffer, offered, relatedId } from "./offered";

type CompleteLens = LensRecord & MaterialChoice;

/** A stored or entered lens, not checked yet. */
export type GivenLens = { [Key in Exclude<keyof LensRecord, "parameters">]?: string | null } & {
  parameters?: unknown;
};

const LOCAL_ONLY = "Vantor K inconnue de Orvane, lentille gardée sur ce poste";
const NOT_OFFERED = "matériau que Orvane ne propose pas pour ce modèle";

export const materialContext = (
  measures: RawMeasures,
  { birthDate, role }: FittingContext,
): MaterialContext => ({
  child: isChild(birthDate),
  presbyopic: (normalise_measures(measures).addition ?? 0) > 0,
  staff: role === STAFF_ROLE,
});

/** A rigid material matches by its key, whether it comes as single-vision or multifocal. */
const findOffer = (lensId: string, wanted: string): MaterialOffer | undefined =>
  offered(lensId).find(
    ({ material }) => material === wanted || material.endsWith(`:material:${lastSegment(wanted)}`),
  );

/**
 * The material and tint of a lens, in the ids another model offers them under, for a lens that changes model:
 * null when that model is not made in the material. A tint the model does not offer for it is left to choose.
 */
export function materialKeptFor(
  model: string,
  material: string | null | undefined,
  color: string | null | undefined,
): { material: string; color: string | null } | null {
  const offer = material ? findOffer(model, material) : undefined;
  if (!offer) return null;
  const same = color
    ? offer.colors.find((offered) => lastSegment(offered) === lastSegment(color))
    : undefined;
  return { material: offer.material, color: same ?? null };
}

/**
 * "PMMA : matériau que Orvane ne propose pas pour ce modèle": why a lens cannot be made in this material and
 * tint. A model without materials of its own is made in those of its related model, as the free entry offers
 * them; null when they are offered, when none is given, or when nothing is known of the model's materials.
 */
export function material_problem(
  model: string,
  material: string | null | undefined,
  color: string | null | undefined,
): string | null {
  if (!material) return null;
  const source = offered(model).length > 0 ? model : relatedId(model);
  if (!source) return null;
  const offer = findOffer(source, material);
  if (!offer) return `${material_label(material)} : ${NOT_OFFERED}`;
  if (color && !offer.colors.some((offeredColor) => lastSegment(offeredColor) === lastSegment(color)))
    return `${material_and_color_label(material, color)} : teinte que Orvane ne propose pas pour ce matériau`;
  return null;
}

/**
 * The lens of a model computed on these measures, in the material wanted when the model is made in it, with
 * the values that the fitter fixed (`fixed`, by parameter name) kept as they were fixed.
 */
export function buildFromMeasures(
  lensId: string,
  measures: RawMeasures,
  side: Side,
  context: FittingContext = {},
  wantedMaterial?: string | null,
  fixed: ParameterValues = {},
): LensResult<CompleteLens> {
  if (is_local_only_model(lensId)) return lensFailure(LOCAL_ONLY);

  const wearer = materialContext(measures, context);
  const usual = defaultMaterial(lensId, side, wearer);
  const wanted = wantedMaterial ? findOffer(lensId, wantedMaterial) : undefined;
  const choice =
    wanted && wanted.material !== usual?.material
      ? { material: wanted.material, color: wanted.colors[0] }
      : usual;
  if (!choice) return lensFailure(`Pas de matériau connu pour ${lensId}`);

  const options = {
    material: choice.material,
    solanceProgressiveBiometry: context.preferences?.solanceProgressiveBiometry,
  };
  const { lens, error } = compute_first_lens(lensId, measures, options, fixed);
  if (!lens) return lensFailure(error || "Calcul impossible");

  const { parameters, missing } = lens_parameters_of_model(lensId, lens.parameters, wearer.staff);
  if (missing.length > 0) return lensFailure(`Paramètres non calculés : ${missing.join(", ")}`);
  const outside = lens_made_problems({ model: lensId, parameters });
  if (outside.length > 0) return lensFailure(outside.join(", "));
  return { lens: { model: lensId, type: lens.type, ...choice, parameters }, error: null };
}

function keepColor(
  { material, colors }: MaterialOffer,
  given: string | null | undefined,
  usual: MaterialChoice | null,
): MaterialChoice {
  const same = colors.find((color) => lastSegment(color) === lastSegment(given ?? ""));
  return { material, color: same ?? (usual?.material === material ? usual.color : colors[0]) };
}

/** Completes a lens with its material and colour. The errors are clauses, for the caller's own sentence. */
export function checkGivenLens(
  lens: GivenLens | null | undefined,
  side: Side,
  measures: RawMeasures,
  context: FittingContext = {},
): LensResult<CompleteLens> {
  if (!lens?.model || !lens.type) return lensFailure("lentille incomplète");
  const { model, type } = lens;
  if (is_local_only_model(model)) return lensFailure(LOCAL_ONLY);

  const wearer = materialContext(measures, context);
  const { parameters, missing } = lens_parameters_of_model(model, lens.parameters, wearer.staff);
  if (missing.length > 0) return lensFailure(`paramètres manquants (${missing.join(", ")})`);
  if (parameters.length === 0) return lensFailure("modèle inconnu de Orvane");
  // A lens that cannot be made goes to the platform no more than to an order.
  const outside = lens_made_problems({ model, parameters });
  if (outside.length > 0) return lensFailure(outside.join(", "));

  let choice = defaultMaterial(model, side, wearer);
  if (lens.material) {
    const offer = findOffer(model, lens.material);
    if (!offer) return lensFailure(NOT_OFFERED);
    choice = keepColor(offer, lens.color, choice);
  }
  if (!choice) return lensFailure("pas de matériau connu pour ce modèle");
  return { lens: { model, type, ...choice, parameters }, error: null };
}
