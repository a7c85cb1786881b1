// What the fitter types to obtain a lens: the measure forms, a calculation per eye, or the lens itself.

export * from "./eye-calculation";
export * from "./free-entry";
export * from "./k-range";
export * from "./measure-forms";
