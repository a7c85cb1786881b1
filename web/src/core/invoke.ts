import { secondsText } from "@/domain/numbers";
import { invoke, type KeptReplies, type ReplyReader } from "./bridge";

const SLOW_CALL_MS = 2000;

/** The reply of an operation whose failure the user is told about. */
export type Outcome<T = object> = ({ success: true } & T) | { success: false; error?: string };

/** Writes into the journal without waiting. Never give it a wearer's name. */
export function log_to_journal(level: "info" | "warn", message: string): void {
  invoke("log_event", { level, message }).catch(() => {});
}

/**
 * Calls a command, with its arguments or a `RawBody`, and notes it in the journal when it was slow. `kept` and
 * `read`: see `invoke`.
 */
export function invoke_command<T>(
  command: string,
  args?: object,
  kept?: KeptReplies,
  read?: ReplyReader,
): Promise<T> {
  const start = performance.now();
  const call = invoke<T>(command, args, kept, read);
  const reportIfSlow = () => {
    const elapsed = performance.now() - start;
    if (elapsed < SLOW_CALL_MS || command === "log_event") return;
    log_to_journal("warn", `Commande lente : ${command} en ${secondsText(elapsed)} s`);
  };
  call.then(reportIfSlow, reportIfSlow);
  return call;
}

/** Turns `success: false` into a rejection, so that one `catch` serves both kinds of failure. */
export async function succeeded<T>(
  call: Promise<Outcome<T>>,
  fallback = "Enregistrement refusé",
): Promise<T> {
  const reply = await call;
  if (!reply.success) throw reply.error || fallback;
  return reply;
}

/**
 * The same, for a refusal whose text the page names itself: the fitter reads `text`, and the core's own reason,
 * written for the journal, goes there.
 */
export async function succeededAs<T>(call: Promise<Outcome<T>>, text: string): Promise<T> {
  const reply = await call;
  if (reply.success) return reply;
  if (reply.error && reply.error !== text) log_to_journal("warn", `${text} : ${reply.error}`);
  throw text;
}

/** The text of whatever was thrown. */
export const errorText = (error: unknown): string => (error instanceof Error ? error.message : String(error));
