import "@/ui/global.css";
import { askAtStart, drawnAheadStands, pageAtStart, recordSignInSaved } from "@/features/account";
import { firstScreenPainted } from "@/ui/later";
import { discardDrawnAhead, mount } from "@/ui/mount";
import { App } from "./App";
import { deferredReady } from "./deferred";

/**
 * How long the first screen may wait for the sign-in answers: an automatic sign-in over the network is longer.
 * The sign-in screen drawn with the page, already shown, waits longer before it gives way to the wait.
 */
const SIGN_IN_ANSWERS_MS = 50;
const DRAWN_SIGN_IN_ANSWERS_MS = 1000;

// The page may come with the sign-in screen already shown, drawn when it was built. It is taken over when the
// start leads there; otherwise it goes, and the start is drawn anew. The start is drawn once the sign-in
// answers are in, so that its first screen is the one they lead to; when they are slow in coming, the wait
// for them is shown instead.
const drawnAhead = drawnAheadStands();
const answered = await Promise.race([
  askAtStart().then(() => true),
  new Promise<boolean>((resolve) =>
    setTimeout(() => resolve(false), drawnAhead ? DRAWN_SIGN_IN_ANSWERS_MS : SIGN_IN_ANSWERS_MS),
  ),
]);
const signInFirst = pageAtStart() === "account";
if (answered) recordSignInSaved(!signInFirst);
const takeOver = signInFirst && drawnAhead;
if (!takeOver) discardDrawnAhead();
// The sign-in screen shows no wearer and opens no intake dialog or popover: it is drawn without their code,
// which comes once it is painted. Any other first screen may need them at the first click, so it waits for
// their code.
if (!signInFirst) await deferredReady();
mount(<App />, { drawnAhead: takeOver });
if (signInFirst) firstScreenPainted().then(deferredReady);
