export * from "./assess";
export { POWER_CATEGORIES, type PowerCategory } from "./categories";
export { MATERIAL_KEYS, type MaterialKey } from "./materials";
