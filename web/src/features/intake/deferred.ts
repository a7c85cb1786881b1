// Fetched apart from the window's start: its first screen opens none of these dialogs.
export const loadIntakeDialogs = () => import("./IntakeDialogs").then((dialogs) => dialogs.IntakeDialogs);
