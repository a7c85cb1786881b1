import { readStored, writeStored } from "@/core/storage";

/**
 * Stored as "1" while something is saved to sign in with: the window then starts elsewhere than on its sign-in
 * screen. The page's first script reads it, with the look's choices.
 */
export const STARTS_SIGNED_IN = "startsSignedIn";

/** Whether something is saved to sign in with, as a start found it, or a sign-in or a sign-out left it. */
export function recordSignInSaved(saved: boolean): void {
  const wanted = saved ? "1" : null;
  if (readStored(STARTS_SIGNED_IN) !== wanted) writeStored(STARTS_SIGNED_IN, wanted);
}

/** Whether the sign-in screen drawn with the page is the one to show, as the page's first script found. */
export const drawnAheadStands = (): boolean => !document.documentElement.hasAttribute("data-start-elsewhere");
