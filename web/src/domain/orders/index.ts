// Lens orders: the sheet that is copied into the ordering site, and the history kept of them.
export * from "./order";
export * from "./order-sheet";
