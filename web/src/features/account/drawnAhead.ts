import { readStored, writeStored } from "@/core/storage";

/**
 * Stored as "1" once something is saved to sign in with: the window then starts elsewhere than on its sign-in
 * screen. Set by a start that found it saved and by a sign-in that saved it, taken away by a start that found
 * nothing saved. The page's first script reads it, with the look's choices.
 */
export const STARTS_SIGNED_IN = "startsSignedIn";

/** What the last start led to, for the next one. */
export function recordNextStart(onSignIn: boolean): void {
  const stored = readStored(STARTS_SIGNED_IN) === "1";
  if (stored === onSignIn) writeStored(STARTS_SIGNED_IN, onSignIn ? null : "1");
}

/** Whether the sign-in screen drawn with the page is the one to show, as the page's first script found. */
export const drawnAheadStands = (): boolean => !document.documentElement.hasAttribute("data-start-elsewhere");
