import {
  type ConicCornea,
  conicCorneaOf,
  DEFAULT_HVID,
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

export const hvidOf = (eye: EyeRecord): number => eye.hvid || DEFAULT_HVID;

/** The eye's lens as the simulation sees it. Null when it has none, or one that cannot be simulated. */
export const lensOf = ({ lens, keratometryAxis }: EyeRecord): SimulationSpec | null =>
  lens ? simulation_spec(lens.parameters, lens.model, keratometryAxis) : null;
