import { intakeRulesReady } from "./rules-ready";

// Fetched apart from the window's start: its first screen opens none of these dialogs.
export const loadIntakeDialogs = () =>
  Promise.all([import("./IntakeDialogs"), intakeRulesReady()]).then(([dialogs]) => dialogs.IntakeDialogs);
