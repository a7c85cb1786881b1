import {
  type ConicCornea,
  conicCorneaOf,
  DEFAULT_HVID,
  keratometryCornea,
  refusedCornea,
  type Sag,
  type SimulationSpec,
  simulation_spec,
} from "@/domain/fluorescein";
import { normalise_measures } from "@/domain/lens";
import type { EyeRecord } from "@/domain/visits";

/** Of an eye without any keratometry. */
const DEFAULT_STEEP_K = 7.7;

export const corneaOf = (eye: EyeRecord): ConicCornea => ({
  ...conicCorneaOf(normalise_measures(eye)),
  kSteep: eye.kSteep ?? eye.kFlat ?? DEFAULT_STEEP_K,
});

/**
 * Why no lens is to be simulated on the eye's keratometry: a value its field refuses, kept from before or given so
 * by the platform. Null when it may be.
 */
export const refusedKeratometry = (eye: EyeRecord): string | null => refusedCornea(corneaOf(eye));

export const hvidOf = (eye: EyeRecord): number => eye.hvid || DEFAULT_HVID;

// One object for one eye, so that what its lens's simulation keeps (its surface, its samples, its centred map)
// serves each opening of its studio, and not the first alone.
const lenses = new WeakMap<EyeRecord, SimulationSpec | null>();

/** The eye's lens as the simulation sees it. Null when it has none, or one that cannot be simulated. */
export function lensOf(eye: EyeRecord): SimulationSpec | null {
  const { lens, keratometryAxis } = eye;
  const spec = lenses.has(eye)
    ? (lenses.get(eye) ?? null)
    : lens
      ? simulation_spec(lens.parameters, lens.model, keratometryAxis)
      : null;
  lenses.set(eye, spec);
  return spec;
}

const keratometryCorneas = new WeakMap<EyeRecord, Sag>();

/**
 * The cornea of the eye's keratometry, one object for one eye, so that the centred map that a simulation keeps
 * of a lens on it serves every picture of that eye, and those painted ahead.
 */
export function keratometryCorneaOf(eye: EyeRecord): Sag {
  const cornea = keratometryCorneas.get(eye) ?? keratometryCornea(corneaOf(eye));
  keratometryCorneas.set(eye, cornea);
  return cornea;
}
