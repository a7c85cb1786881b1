export { AccountPage } from "./AccountPage";
export { authorName, loadFitterPreferences } from "./fitter";
export { SignedInOnly } from "./SignedInOnly";
export { AuthProvider, useAuth, useOnSignIn, useOnSignOut } from "./useAuth";
