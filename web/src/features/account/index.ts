export { AccountPage } from "./AccountPage";
export { AuthProvider, useAuth, useOnSignIn, useOnSignOut } from "./useAuth";
