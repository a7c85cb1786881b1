import { isMultifocalModel } from "../catalogue/model-display";
import { familyOfModel } from "../record/lens-type";
import { AVAILABILITY } from "./availability";

/** A material that a model is made in, and its colours, by the ids that a lens record stores. */
export interface MaterialOffer {
  material: string;
  colors: string[];
}

function idPrefixes(lensId: string, materialHint: string | null | undefined) {
  const family = familyOfModel(lensId);
  if (family !== "rigid") return { material: `${family}_material`, color: `${family}_material:color` };
  const multifocal = materialHint ? materialHint.startsWith("multifocal:") : isMultifocalModel(lensId);
  const vision = multifocal ? "multifocal" : "single_vision";
  return { material: `${vision}:material`, color: `${vision}:color` };
}

/** Empty for an unknown model. A rigid model's ids take the form (multifocal or not) of the hint, if any. */
export function offered(lensId: string, materialHint?: string | null): MaterialOffer[] {
  const prefixes = idPrefixes(lensId, materialHint);
  return Object.entries(AVAILABILITY.get(lensId) ?? {}).map(([key, colors]) => ({
    material: `${prefixes.material}:${key}`,
    colors: colors.map((color) => `${prefixes.color}:${key}:${color}`),
  }));
}

/** For a model without materials, the model of the nearest name that has some. */
export function relatedId(lensId: string): string | null {
  if (AVAILABILITY.has(lensId)) return null;
  const known = [...AVAILABILITY.keys()];
  let stem = lensId;
  while (stem.lastIndexOf("_") > stem.lastIndexOf(":")) {
    stem = stem.slice(0, stem.lastIndexOf("_"));
    const related = AVAILABILITY.has(stem) ? stem : known.find((id) => id.startsWith(`${stem}_`));
    if (related) return related;
  }
  return null;
}
