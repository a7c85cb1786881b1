export * from "./answers";
export * from "./assess";
export { additionLabel, type SoftLens } from "./lens";
