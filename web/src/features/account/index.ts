export { AccountPage } from "./AccountPage";
export { authorName, loadFitterPreferences } from "./fitter";
export { SignedInOnly } from "./SignedInOnly";
export { askAtStart, pageAtStart } from "./startQuestions";
export { AuthProvider, useAuth, useOnSignIn, useOnSignOut } from "./useAuth";
