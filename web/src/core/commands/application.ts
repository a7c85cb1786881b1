import { invoke_command, type Outcome } from "../invoke";

export const reveal_journal = () => invoke_command<Outcome>("reveal_journal");

export const clear_saved_credentials = () => invoke_command<Outcome>("clear_saved_credentials");
