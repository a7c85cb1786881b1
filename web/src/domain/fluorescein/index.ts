// The fluorescein simulation: a cornea and a lens's back surface make a tear-layer map, which
// `views/fluorescein` paints. `simulate(simulation_spec(…), cornea)` is the whole of it for most callers.
export * from "./adjustments";
export { type BackSurface, principalAxes } from "./back-surface";
export * from "./colour";
export { solanceAsEccentricity } from "./designs/aspheric";
export {
  alignKera,
  type KeraSurface,
  keraRadiusRange,
  keraSurface,
  smallestKeraDiameter,
  smallestKeraRadius,
  widestKeraOpticZone,
} from "./designs/kera";
export { orthoKMeridians, referenceCornea } from "./designs/orthok";
export type { Sag } from "./geometry";
export * from "./keratometry-cornea";
export * from "./measured-cornea";
export * from "./offset";
export type { Profile } from "./profile";
export * from "./section";
export * from "./simulate";
export * from "./simulation-spec";
export * from "./simulator/models";
export * from "./simulator/ranges";
export * from "./simulator/settings";
export * from "./simulator/trial";
export * from "./spec";
export * from "./start-values";
export * from "./summary";
export * from "./tear-layer";
