import { forgetWearerData } from "@/domain/cache";
import { invoke_command, type Outcome } from "../invoke";

export interface ClientAccount {
  number: string;
  name?: string | null;
  address?: string | null;
  zipCode?: string | null;
  city?: string | null;
  country?: string | null;
  phone?: string | null;
  email?: string | null;
  role?: string | null;
}

export interface AuthStatusReply {
  authenticated: boolean;
  username: string | null;
  firstName?: string | null;
  lastName?: string | null;
  displayName?: string | null;
  accountNumbers?: string[];
  locale?: string | null;
  role?: string | null;
  /** The maker's staff, who have no account of their own. */
  tavrelisStaff?: boolean;
  accounts?: ClientAccount[];
  /** False once a request to the platform went unanswered, until one is answered again. */
  reachable?: boolean;
  /** True once the platform refused the session's token before its time (401), until it takes one again. */
  sessionRefused?: boolean;
}

export interface SignInReply {
  success: boolean;
  username?: string;
  error?: string;
  errorKind?: "invalid_credentials" | "network" | "server";
  /** Of a sign-in by the form: whether the password is kept on this workstation for the next start. */
  remembered?: boolean;
  /** Of an automatic sign-in that failed: whether there were credentials to try. */
  hadSaved?: boolean;
}

export const orvane_auth_status = () => invoke_command<AuthStatusReply>("orvane_auth_status");

export const refresh_profile = () => invoke_command<AuthStatusReply>("refresh_profile");

/**
 * Nothing of the account signed in before is served from memory once another has signed in. The reply itself
 * goes to the caller as it is, to be handled there.
 */
function signingIn(reply: Promise<SignInReply>): Promise<SignInReply> {
  reply.then(
    ({ success }) => success && forgetWearerData(),
    () => {},
  );
  return reply;
}

export const auto_login_saved = () => signingIn(invoke_command<SignInReply>("auto_login_saved"));

export const orvane_login = (username: string, password: string, remember: boolean) =>
  signingIn(invoke_command<SignInReply>("orvane_login", { username, password, remember }));

/** What was kept of the wearers is forgotten as the sign-out begins, whether or not the core answers. */
export function orvane_logout(): Promise<Outcome> {
  forgetWearerData();
  return invoke_command<Outcome>("orvane_logout");
}

export const get_user_preferences = () => invoke_command<unknown[]>("get_user_preferences");
