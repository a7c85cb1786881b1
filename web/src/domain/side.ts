/** An eye: "OD" is the right one, "OG" the left one. */
export type Side = "OD" | "OG";

/** Right eye first, as everywhere on screen. */
export const SIDES: readonly Side[] = ["OD", "OG"];

export const SIDE_LABELS: Readonly<Record<Side, string>> = { OD: "Œil droit", OG: "Œil gauche" };

export type BySide<T> = Record<Side, T>;

/** For the eyes that have one. */
export type PerSide<T> = Partial<BySide<T>>;

export const bySide = <T>(make: (side: Side) => T): BySide<T> => ({ OD: make("OD"), OG: make("OG") });

export const otherSide = (side: Side): Side => (side === "OD" ? "OG" : "OD");

export const isSide = (value: unknown): value is Side => value === "OD" || value === "OG";
