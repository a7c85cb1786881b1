export * from "./answers";
export * from "./assess";
export { type OrthoKLens, treatmentFamily } from "./lens";
export * from "./reading";
