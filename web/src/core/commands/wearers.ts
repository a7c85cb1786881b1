import type { JsonObject } from "@/domain/json";
import type { LensRecord } from "@/domain/lens";
import type { Side } from "@/domain/side";
import type { LensHistoryEntry } from "@/domain/visits";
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

export const set_current_lens = (wearerId: string, side: Side, fileId: string, lens: LensRecord) =>
  invoke_command<Outcome>("set_current_lens", {
    wearerId,
    side,
    fileId,
    model: lens.model || null,
    lensType: lens.type || null,
    material: lens.material,
    color: lens.color,
    params: lens.parameters,
  });

export const clear_current_lens = (wearerId: string, side: Side) =>
  invoke_command<Outcome>("clear_current_lens", { wearerId, side });

export const get_wearer_lens_history = (wearerId: string) =>
  invoke_command<Outcome<{ lenses: LensHistoryEntry[] }>>("get_wearer_lens_history", { wearerId });

export const get_wearer_local_info = (wearerId: string) =>
  invoke_command<Outcome<{ info: unknown }>>("get_wearer_local_info", { wearerId });

/** Replaces the whole card: go through `rewriteWearerCard`. */
export const set_wearer_local_info = (wearerId: string, data: JsonObject) =>
  invoke_command<Outcome>("set_wearer_local_info", { wearerId, data });
