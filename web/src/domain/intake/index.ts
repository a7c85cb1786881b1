// The road from exams to a platform file: a new wearer, the start of a calculation, and what is sent of it.
export * from "./calculation-file";
export * from "./calculation-start";
export * from "./new-wearer";
export * from "./unconfirmed";
