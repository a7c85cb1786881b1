import { invoke_command, type Outcome } from "../invoke";

export const sync_pending_notes = () =>
  invoke_command<Outcome<{ files: number; left: number }>>("sync_pending_notes");
