import { material_label } from "../record/material-labels";

const REFRACTIVE_INDICES = {
  contamac_opt_26: 1.45,
  contamac_opt_65: 1.437,
  contamac_opt_100: 1.431,
  contamac_opt_125: 1.432,
  boston_es_18: 1.443,
  boston_eo_58: 1.429,
  boston_xo2_141: 1.424,
  boston_xo_100: 1.415,
  pmma: 1.49,
  other: 1.437,
};

export const DEFAULT_MATERIAL_INDEX = 1.429;

interface RigidMaterial {
  key: string;
  id: string;
  label: string;
  /** Refractive index. */
  index: number;
}

export const RIGID_MATERIALS: readonly RigidMaterial[] = Object.entries(REFRACTIVE_INDICES).map(
  ([key, index]) => ({ key, id: `single_vision:material:${key}`, label: material_label(key), index }),
);

/** The refractive index of a rigid material id, single-vision or multifocal. */
export const materialIndex = (id: string | null | undefined): number =>
  RIGID_MATERIALS.find(({ key }) => id?.endsWith(`:material:${key}`))?.index ?? DEFAULT_MATERIAL_INDEX;

/** The rigid material id for an id or a bare key. Null for anything else. */
export function material_id(value: string | null | undefined): string | null {
  if (value?.includes(":material:")) return value;
  return RIGID_MATERIALS.find(({ key }) => key === value)?.id ?? null;
}
