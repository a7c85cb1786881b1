import type { AccountSummary } from "@/domain/intake";
import type { JsonObject } from "@/domain/json";
import { invoke_command, type Outcome } from "../invoke";

export const get_prescriber = (prescriberId: string) =>
  invoke_command<Outcome<{ prescriber: JsonObject }>>("get_prescriber", { prescriberId });

/** For the maker's staff. */
export const search_accounts = (query: string) =>
  invoke_command<Outcome<{ accounts: AccountSummary[] }>>("search_accounts", { query });
