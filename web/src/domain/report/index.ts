// The letter to the prescriber: what it holds, and how lenses, exams and controls are worded in it.
export * from "./exam-texts";
export * from "./letter";
export * from "./report-data";
