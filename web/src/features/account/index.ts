export { AccountPage } from "./AccountPage";
export { drawnAheadStands, recordSignInSaved, STARTS_SIGNED_IN } from "./drawnAhead";
export { authorName, loadFitterPreferences } from "./fitter";
export { SignedInOnly } from "./SignedInOnly";
export { askAtStart, pageAtStart, startSignedOut } from "./startQuestions";
export { AuthProvider, useAuth, useOnSignIn, useOnSignOut } from "./useAuth";
