// The lens domain, in layers that only import downward:
//   record       what a lens is, its parameters, their labels and roundings
//   catalogue    the models that can be ordered, and their bounds
//   measures     what is known of an eye, and the optics on it
//   engine       the graph of rules that computes a lens
//   back-surface the zones of a computed lens
//   models       the rules of each computed model
//   first-lens   the first lens of an eye, and edits of it
//   suggestions  which models suit an eye
//   materials    materials and tints, and lenses complete enough to be sent

export * from "./back-surface/conic";
export * from "./back-surface/meridian";
export * from "./back-surface/orthok-zones";
export { asphericRadius, edgeRadius, progressiveMeridian } from "./back-surface/rigid-builders";
export { ECCENTRICITY_BY_BASE_CURVE } from "./back-surface/tables";
export * from "./back-surface/zones";
export * from "./catalogue/catalogue";
export type { ParameterBounds } from "./catalogue/data/rows";
export * from "./catalogue/entered-lens";
export * from "./catalogue/model-display";
export * from "./catalogue/model-pictures";
export * from "./catalogue/parameter-bounds";
export * from "./catalogue/parameter-groups";
export * from "./catalogue/rigid-materials";
export * from "./engine/abacus";
export * from "./engine/eye";
export * from "./engine/lens-computation";
export * from "./engine/orvane-error";
export type { LensInput } from "./engine/rule";
export * from "./first-lens/edit-bounds";
export * from "./first-lens/edits";
export {
  compute_first_lens,
  type LensOptions,
  type LensResult,
} from "./first-lens/first-lens";
export * from "./first-lens/minimal-fixed";
export * from "./first-lens/model-parameters";
export * from "./first-lens/vantor-k";
export * from "./materials/default-material";
export * from "./materials/lens-builders";
export * from "./materials/offered";
export * from "./materials/origin-note";
export * from "./measures/astigmatism-text";
export * from "./measures/kerato-unit";
export * from "./measures/keratometry";
export * from "./measures/keratometry-checks";
export * from "./measures/measure-fields";
export * from "./measures/measures";
export * from "./measures/optics";
export * from "./models/calculable-models";
export * from "./models/lens-model";
export { reservesHyperopia } from "./models/orthok/models";
export * from "./models/orthok/reference-lens";
export * from "./models/rigid/base-curve-adjustment";
export { usesEyelidBiometry } from "./models/rigid/models";
export * from "./models/soft/families";
export * from "./models/soft/models";
export * from "./record/ids";
export * from "./record/lens-record";
export * from "./record/lens-type";
export * from "./record/material-labels";
export * from "./record/parameter-display";
export type { ParameterKey } from "./record/parameter-table";
export * from "./record/rounding";
export * from "./suggestions/age";
export * from "./suggestions/orthok-tree";
export * from "./suggestions/preferences";
export * from "./suggestions/rigid-tree";
export * from "./suggestions/soft-tree";
export * from "./suggestions/suggest-models";
