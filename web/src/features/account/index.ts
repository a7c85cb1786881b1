export { AccountPage } from "./AccountPage";
export { authorName, loadFitterPreferences } from "./fitter";
export { AuthProvider, useAuth, useOnSignIn, useOnSignOut } from "./useAuth";
