import "@/ui/global.css";
import { askAtStart, pageAtStart } from "@/features/account";
import { firstScreenPainted } from "@/ui/later";
import { mount } from "@/ui/mount";
import { App } from "./App";
import { deferredReady } from "./deferred";

/** How long the first screen may wait for the sign-in answers: an automatic sign-in over the network is longer. */
const SIGN_IN_ANSWERS_MS = 50;

// Drawn once the sign-in answers are in, so that the first screen painted is the one they lead to; when
// they are slow in coming, the wait for them is shown instead.
await Promise.race([askAtStart(), new Promise((resolve) => setTimeout(resolve, SIGN_IN_ANSWERS_MS))]);
// The sign-in screen shows no wearer and opens no intake dialog or popover: it is drawn without their
// code, which comes once it is painted. Any other first screen may need them at the first click, so it
// waits for their code.
const signInFirst = pageAtStart() === "account";
if (!signInFirst) await deferredReady();
mount(<App />);
if (signInFirst) firstScreenPainted().then(deferredReady);
