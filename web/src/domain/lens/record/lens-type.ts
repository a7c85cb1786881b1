import { lastSegment } from "./ids";

/** The kinds of lens that the catalogue holds. */
export const LENS_FAMILIES = ["orthok", "rigid", "soft"] as const;
export type LensFamily = (typeof LENS_FAMILIES)[number];

const TYPE_PREFIX = "lens:type:";

const TYPE_LABELS = new Map([
  ["lens:type:orthok", "Ortho-K"],
  ["lens:type:rigid", "LRPG"],
  ["lens:type:soft", "Souple"],
  ["lens:type:scleral", "Sclerale"],
  ["lens:type:hybrid", "Hybride"],
]);

export const lens_type_label = (type: string): string =>
  TYPE_LABELS.get(type) ?? (lastSegment(type).replaceAll("_", " ") || type);

export const typeOfFamily = (family: LensFamily): string => TYPE_PREFIX + family;

/** Takes a type id with or without its prefix. Null for scleral, hybrid and unknown types. */
export const family_of_type = (type: string | null | undefined): LensFamily | null =>
  LENS_FAMILIES.find((family) => type === family || type === typeOfFamily(family)) ?? null;

export const modelIdOf = (family: LensFamily, key: string): string => `lens:${family}:${key}`;

/** The family that a model id names, whether or not the catalogue knows the model. */
export const familyOfModel = (modelId: string | null | undefined): LensFamily | null =>
  LENS_FAMILIES.find((family) => modelId?.startsWith(modelIdOf(family, ""))) ?? null;
