// The fitting of VevUder, a scleral lens: its record, the first trial lens, the advice drawn from
// an evaluation, and the order. Sags and clearances are in µm, diameters in mm, powers in dioptres.

export { adviseEye, dominanceOf, hasFindings } from "./advice";
export { clearanceRange, targetClearance, WEAR_MINUTES } from "./clearance";
export * from "./labels";
export * from "./lens";
export * from "./order";
export type { Advice, Proposal } from "./proposal";
export * from "./record";
export * from "./starting-sag";
export * from "./trial-set";
