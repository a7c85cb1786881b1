import { roundAsWritten } from "@/domain/numbers";
import type { ParameterLists } from "../engine/lens-computation";
import { VANTOR_K } from "../models/calculable-models";
import { catalogueLists } from "../models/definition";
import { type LensParameter, readParameters } from "../record/lens-record";
import { VANTOR_K_RANGES } from "./vantor-k";

const VANTOR_K_LISTS: ParameterLists = {
  mainParameters: Object.keys(VANTOR_K_RANGES),
  publicSecondaryParameters: [],
  tavrelisSecondaryParameters: [],
};

const model_parameter_lists = (modelId: string): ParameterLists | null =>
  modelId === VANTOR_K ? VANTOR_K_LISTS : catalogueLists(modelId);

/** The names of a model's parameters, each once. Empty for an unknown model. */
export function model_parameters(modelId: string, withStaffOnly = true): string[] {
  const lists = model_parameter_lists(modelId);
  if (!lists) return [];
  const staffOnly = withStaffOnly ? lists.tavrelisSecondaryParameters : [];
  return [...new Set([...lists.mainParameters, ...lists.publicSecondaryParameters, ...staffOnly])];
}

/** The parameters that define a lens of the model and must be given. Empty for an unknown model. */
export const model_main_parameters = (modelId: string): readonly string[] =>
  model_parameter_lists(modelId)?.mainParameters ?? [];

/**
 * The well-formed parameters that this user may set on the model, and the main ones that are lacking. Each
 * value goes to the hundredth as the lens card, the order sheet and the letter write it (8.075 is 8.08), so
 * that the platform is sent the value the fitter read.
 */
export function lens_parameters_of_model(
  modelId: string,
  parameters: unknown,
  isStaff = false,
): { parameters: LensParameter[]; missing: string[] } {
  const allowed = model_parameters(modelId, isStaff);
  const kept = readParameters(parameters)
    .filter(({ name }) => allowed.includes(name))
    .map(({ name, value }) => ({ name, value: roundAsWritten(value, 2) }));
  const main = model_main_parameters(modelId);
  return { parameters: kept, missing: main.filter((name) => !kept.some((entry) => entry.name === name)) };
}
