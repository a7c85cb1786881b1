import {
  type AuthStatusReply,
  auto_login_saved,
  orvane_auth_status,
  type SignInReply,
} from "@/core/commands/auth";
import type { AppPage } from "@/core/navigation";

/** What the window asks about the sign-in as it starts: the status, and the automatic sign-in's outcome. */
export interface StartQuestions {
  status: Promise<AuthStatusReply>;
  automatic: Promise<SignInReply>;
}

let asked: StartQuestions | null = null;
let settled: AuthStatusReply | null = null;

/**
 * Asks them before the first screen is drawn, and resolves once both are answered (never rejects). When
 * nothing was saved to sign in with, the answers alone decide the first screen, which then needs no
 * waiting state in between.
 */
export function askAtStart(): Promise<void> {
  const questions = { status: orvane_auth_status(), automatic: auto_login_saved() };
  asked = questions;
  return Promise.all([questions.status, questions.automatic]).then(
    ([status, automatic]) => {
      if (asked === questions && !automatic.success && !automatic.hadSaved) settled = status;
    },
    () => {},
  );
}

/**
 * Settles the start as signed out with nothing saved, without asking: the sign-in screen that the page holds
 * before its code runs is drawn so.
 */
export function startSignedOut(): void {
  asked = null;
  settled = { authenticated: false, username: null };
}

/** The status that ends the start when it needed no automatic sign-in, once both answers are in. */
export const settledAtStart = (): AuthStatusReply | null => settled;

/** The page that the start leads to, when its answers are already in. */
export const pageAtStart = (): AppPage => (settled?.authenticated === false ? "account" : "clients");

/** The questions asked ahead, for one start; a later start asks them anew. */
export function takeStartQuestions(): StartQuestions {
  const questions = asked ?? { status: orvane_auth_status(), automatic: auto_login_saved() };
  asked = null;
  settled = null;
  return questions;
}
