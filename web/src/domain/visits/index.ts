// A wearer's consultations: the records of platform and local files, their families, labels and dates.

export * from "./calculation";
export * from "./control-edits";
export * from "./document";
export * from "./eye";
export * from "./eye-edits";
export * from "./files";
export * from "./kinds";
export * from "./labels";
export * from "./sources";
export * from "./tree";
export * from "./visit-dates";
