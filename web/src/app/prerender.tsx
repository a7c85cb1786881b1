import { renderToString } from "react-dom/server";
import { startSignedOut } from "@/features/account";
import { withEssentials } from "@/ui/mount";
import { App } from "./App";

/**
 * The window's sign-in screen as its first drawing makes it when nothing is saved to sign in with. The page
 * holds it, so that it is shown as soon as the page is read, before the code has run.
 */
export function signInMarkup(): string {
  startSignedOut();
  return renderToString(withEssentials(<App />));
}
