import type { CachedNote } from "@/domain/visits";
import { invoke_command, type Outcome } from "../invoke";

export const sync_pending_notes = () =>
  invoke_command<Outcome<{ files: number; left: number }>>("sync_pending_notes");

/** Reads the cache only. */
export const get_file_notes = (fileId: string) =>
  invoke_command<Outcome<{ notes: CachedNote[] }>>("get_file_notes", { fileId });

/** True when the platform's notes of the file were read into the cache. */
export const refresh_file_notes = (fileId: string) =>
  invoke_command<boolean>("refresh_file_notes", { fileId });
