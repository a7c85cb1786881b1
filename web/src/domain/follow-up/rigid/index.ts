export * from "./general";
export * from "./solance";
export * from "./solance-answers";
