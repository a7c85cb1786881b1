import { invoke } from "../bridge";
import { invoke_command } from "../invoke";

export interface Update {
  version: string;
  currentVersion: string;
  date: string | null;
  body: string | null;
}

export const check_update = () => invoke_command<Update | null>("check_update");

/** Long by nature, so it is not reported as a slow call. */
export const download_update = () => invoke<null>("download_update");

export const install_update = () => invoke_command<null>("install_update");
