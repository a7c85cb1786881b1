export * from "./attachment";
export * from "./protocol";
export * from "./vevuder";
