import { model_label } from "../catalogue/model-display";
import type { LensFamily } from "../record/lens-type";
import type { LensModelDefinition } from "./definition";
import { ORTHOK_MODELS } from "./orthok/models";
import { RIGID_MODELS } from "./rigid/models";
import { SOFT_MODELS } from "./soft/models";

/** The keratoconus lens, which has a rule of its own and which the platform does not know. */
export const VANTOR_K = "lens:rigid:vantor_k";

interface CalculableModel {
  id: string;
  label: string;
  family: LensFamily;
  /** The platform computes it too. */
  orvane: boolean;
}

const listed = (family: LensFamily, models: readonly LensModelDefinition[]): CalculableModel[] =>
  models.map(({ id, label }) => ({ id, label, family, orvane: true }));

export const CALCULABLE_MODELS: readonly CalculableModel[] = [
  ...listed("orthok", ORTHOK_MODELS),
  ...listed("rigid", RIGID_MODELS),
  { id: VANTOR_K, label: model_label(VANTOR_K), family: "rigid", orvane: false },
  ...listed("soft", SOFT_MODELS),
];

export const calculable_model = (id: string | null | undefined): CalculableModel | null =>
  CALCULABLE_MODELS.find((model) => model.id === id) ?? null;

export const calculableModelsOf = (family: LensFamily): CalculableModel[] =>
  CALCULABLE_MODELS.filter((model) => model.family === family);

export const is_local_only_model = (id: string | null | undefined): boolean =>
  calculable_model(id)?.orvane === false;
