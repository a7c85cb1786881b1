import { eye_from_measures } from "../engine/eye";
import type { RawMeasures } from "../measures/measures";
import { calculableModelsOf } from "../models/calculable-models";
import type { LensFamily } from "../record/lens-type";
import { suggest_orthok_models } from "./orthok-tree";
import type { FittingContext } from "./preferences";
import { suggest_rigid_models } from "./rigid-tree";
import { suggest_soft_models } from "./soft-tree";

export interface ModelSuggestions {
  /** Model ids, the best first. */
  models: string[];
  /** False when the models are the whole family, unranked. */
  treeSuccess: boolean;
}

function runTree(family: LensFamily, measures: RawMeasures, context: FittingContext): ModelSuggestions {
  const { birthDate, role, preferences } = context;
  const input = {
    eye: { addition: 0, ...eye_from_measures(measures, true) },
    birthDate,
    distantVisionDominant: measures?.distantVisionDominant === true,
  };
  if (family === "soft") {
    const { models, isTreeSuccess } = suggest_soft_models(input);
    return { models: models.map(({ name }) => name), treeSuccess: isTreeSuccess };
  }
  const { suggestions, isTreeSuccess } =
    family === "orthok"
      ? suggest_orthok_models({
          ...input,
          role: role || "optician",
          geometry: preferences?.myopiaControlGeometry,
        })
      : suggest_rigid_models({ ...input, ...preferences });
  return { models: suggestions.map(({ model }) => model), treeSuccess: isTreeSuccess };
}

/** The calculable models of a family that suit the eye. Never throws. */
export function suggest_models(
  family: LensFamily,
  measures: RawMeasures,
  context: FittingContext = {},
): ModelSuggestions {
  const calculable = calculableModelsOf(family).map(({ id }) => id);
  try {
    const { models, treeSuccess } = runTree(family, measures, context);
    return { models: models.filter((id) => calculable.includes(id)), treeSuccess };
  } catch {
    return { models: calculable, treeSuccess: false };
  }
}
