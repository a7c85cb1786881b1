export { loadIntakeDialogs } from "./deferred";
export { IntakeProvider, useIntake } from "./useIntake";
