export { IntakeDialogs } from "./IntakeDialogs";
export { IntakeProvider, useIntake } from "./useIntake";
