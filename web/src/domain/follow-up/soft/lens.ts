import {
  type LensRecord,
  modelIdOf,
  PARAM,
  parameterValues,
  SOFT_FAMILIES,
  SOFT_MODELS,
  type SoftFamily,
} from "@/domain/lens";
import { formatNumber } from "@/domain/numbers";

/** Only a toric lens has a cylinder and an axis, and only a multifocal one an addition. */
export interface SoftLens {
  model: string;
  diameter: number;
  r0: number;
  sphere: number;
  cylinder?: number;
  axis?: number;
  addition?: number;
}

const PARTNERS = [
  ["zymora_silicone", "zymora_silicone_toric"],
  ["sovra_s", "sovra_t"],
  ["ilvo_t", "ilvo_tt"],
  ["sovra_multifocal_distance", "sovra_multifocal_toric_distance"],
  ["sovra_multifocal_near", "sovra_multifocal_toric_near"],
].map((pair) => pair.map((key) => modelIdOf("soft", key)));

/** The toric twin of a spherical model, and the other way round. */
export const toricPartner = (model: string): string | undefined =>
  PARTNERS.find((pair) => pair.includes(model))?.find((id) => id !== model);

const definitionOf = (model: string) => SOFT_MODELS.find(({ id }) => id === model);

/** Undefined for another maker's lens. */
export const softFamilyOf = (model: string): SoftFamily | undefined => definitionOf(model)?.family;

export function readSoftLens({ model, parameters }: LensRecord): SoftLens {
  const held = parameterValues(parameters);
  const definition = definitionOf(model);
  const firstLevel = definition && SOFT_FAMILIES[definition.family].additions?.[0][1];
  const toric = definition?.toric ?? Boolean(held[PARAM.cylinder]);
  return {
    model,
    diameter: held[PARAM.totalDiameter] ?? 14.2,
    r0: held[PARAM.baseCurve] ?? 8.4,
    sphere: held[PARAM.sphere] ?? 0,
    ...(toric && { cylinder: held[PARAM.cylinder] ?? 0, axis: held[PARAM.cylinderAxis] ?? 180 }),
    ...(firstLevel !== undefined && { addition: held[PARAM.addition] ?? firstLevel }),
  };
}

/** A DODEV's addition is a profile number, a SOVRA's is in dioptres. */
export const additionLabel = (model: string, addition: number): string =>
  softFamilyOf(model) === "ilvot" ? `P${addition}` : formatNumber(addition);
