export * from "./attachment";
export * from "./board";
export * from "./board-items";
export * from "./photo-view";
export * from "./protocol";
export * from "./vevuder";
