// The lens domain, in layers that only import downward:
//   record       what a lens is, its parameters, their labels and roundings
//   catalogue    the models that can be ordered, and their bounds
//   measures     what is known of an eye, and the optics on it
export * from "./catalogue/catalogue";
export type { ParameterBounds } from "./catalogue/data/rows";
export * from "./catalogue/entered-lens";
export * from "./catalogue/model-display";
export * from "./catalogue/parameter-bounds";
export * from "./catalogue/parameter-groups";
export * from "./catalogue/rigid-materials";
export * from "./measures/kerato-unit";
export * from "./measures/keratometry";
export * from "./measures/keratometry-checks";
export * from "./measures/measure-fields";
export * from "./measures/measures";
export * from "./measures/optics";
export * from "./record/ids";
export * from "./record/lens-record";
export * from "./record/lens-type";
export * from "./record/material-labels";
export * from "./record/parameter-display";
export type { ParameterKey } from "./record/parameter-table";
export * from "./record/rounding";
