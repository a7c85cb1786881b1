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

/**
 * `sent` is false while the change waits in the cache for the platform; `refusedStatus` is then the status with
 * which the platform turned it down, when it answered.
 */
export type NoteChange = Outcome<{ sent: boolean; refusedStatus?: number }>;

export const add_note = (fileId: string, content: string, author: string, privateNote: boolean) =>
  invoke_command<NoteChange>("add_note", { fileId, content, author, privateNote });

export const update_note = (id: number, content: string) =>
  invoke_command<NoteChange>("update_note", { id, content });

export const delete_note = (id: number) => invoke_command<NoteChange>("delete_note", { id });

export const send_note_online = (id: number) => invoke_command<NoteChange>("send_note_online", { id });
