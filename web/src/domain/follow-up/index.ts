// What a control visit keeps: its entries, the optimisation and the correction of its lenses, its summary.
// The rules that propose a new lens are in the sub-folders, one for each kind of lens.

export * from "./answers";
export * from "./applying";
export * from "./changes";
export * from "./control-entry";
export * from "./correction";
export * from "./examination";
export * from "./lens-kind";
export * from "./optimisation";
export * from "./questions";
export * from "./summary";
export * from "./tools";
export * from "./typed-numbers";
