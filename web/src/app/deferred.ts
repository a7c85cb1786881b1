import { sessionOperationsReady } from "@/features/session";
import { later } from "@/ui/later";
import { popoverReady } from "@/ui/Popover";
import { intakeDialogsReady } from "./IntakeDialogs";

/** The wearer list: the sign-in screen is drawn without its code. */
export const WearersPage = later(() => import("./WearersPage").then((page) => page.WearersPage));

/**
 * Resolves once the code that the sign-in screen is drawn without is there, and never rejects: a fetch that
 * fails is tried again when what it holds is drawn.
 */
export const deferredReady = (): Promise<unknown> =>
  Promise.all([sessionOperationsReady(), intakeDialogsReady(), WearersPage.ready(), popoverReady()]).catch(
    () => {},
  );
