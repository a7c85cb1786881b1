import type { FluoBuilder } from "../back-surface/meridian";
import { catalogue_entry } from "../catalogue/catalogue";
import { model_label } from "../catalogue/model-display";
import type { ParameterLists } from "../engine/lens-computation";
import type { RuleSet } from "../engine/rule";

export interface LensModelDefinition extends ParameterLists {
  id: string;
  label: string;
  /** The lens has a flat and a steep meridian. */
  toric: boolean;
  /** Computed with the main parameters. */
  extraComputed?: readonly string[];
  rules: RuleSet;
  fluoBuilder?: FluoBuilder;
}

/** A model's three parameter lists as the catalogue gives them. Null for a model outside it. */
export function catalogueLists(id: string): ParameterLists | null {
  const entry = catalogue_entry(id);
  return (
    entry && {
      mainParameters: entry.main,
      publicSecondaryParameters: entry.publicSecondary,
      tavrelisSecondaryParameters: entry.tavrelisSecondary,
    }
  );
}

/** Completes a model with the catalogue's parameter lists, and its label unless it has its own. */
export function defineModel(
  model: Omit<LensModelDefinition, keyof ParameterLists | "label"> & { label?: string },
): LensModelDefinition {
  const lists = catalogueLists(model.id);
  if (!lists) throw new Error(`${model.id} is not in the catalogue`);
  return { ...model, ...lists, label: model.label ?? model_label(model.id) };
}
