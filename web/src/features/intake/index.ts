export { IntakeDialogs } from "./IntakeDialogs";
export { type Intake, IntakeProvider, useIntake } from "./useIntake";
