import { invoke_command, type Outcome } from "../invoke";

/** A refusal names the journal's folder, for the fitter to open it by hand. */
export const reveal_journal = () =>
  invoke_command<Outcome | { success: false; error?: string; folder?: string }>("reveal_journal");

export const clear_saved_credentials = () => invoke_command<Outcome>("clear_saved_credentials");
