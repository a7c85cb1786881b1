import type { CurrentLensRecord, WearerSearchRow } from "@/domain/wearers/wearer";
import { invoke_command, type Outcome } from "../invoke";

export interface WearerOrder {
  sort: "recent" | "name" | "age";
  reversed: boolean;
}

export interface SyncCounts {
  count: number;
  new: number;
  updated: number;
}

export const get_wearers_count = () => invoke_command<{ count: number }>("get_wearers_count");

export const sync_wearers = () => invoke_command<Outcome<SyncCounts>>("sync_wearers");

export const search_wearers = (query: string, order?: WearerOrder) =>
  invoke_command<Outcome<{ wearers: WearerSearchRow[]; cacheSize: number }>>("search_wearers", {
    query,
    ...order,
  });

export const get_all_current_lenses = () =>
  invoke_command<Outcome<{ lenses: CurrentLensRecord[] }>>("get_all_current_lenses");
