import {
  type LocalDocument,
  type LocalFile,
  type LocalFileSummary,
  type LocalKind,
  readDocument,
} from "@/domain/visits";
import { invoke_command, type Outcome } from "../invoke";
import type { LocalMaps } from "./topographies";

interface NewLocalFile extends LocalFileSummary {
  wearerId: string;
  data: LocalDocument;
  topographies?: LocalMaps;
}

export const create_local_file = (file: NewLocalFile) => invoke_command<Outcome>("create_local_file", file);

export async function get_local_file(id: string): Promise<Outcome<{ file: LocalFile }>> {
  const reply = await invoke_command<Outcome<{ file: LocalFile }>>("get_local_file", { id });
  return reply.success ? { ...reply, file: { ...reply.file, data: readDocument(reply.file.data) } } : reply;
}

export const get_local_files = (wearerId: string) =>
  invoke_command<Outcome<{ files: LocalFileSummary[] }>>("get_local_files", { wearerId });

/**
 * Replaces the whole document, with the maps given, all or nothing. In the workstation's pages, go through the
 * session's `rewriteLocalFile`.
 */
export const update_local_file = (
  id: string,
  data: LocalDocument,
  kind?: LocalKind,
  topographies?: LocalMaps,
) => invoke_command<Outcome>("update_local_file", { id, data, kind, topographies });

export const delete_local_file = (id: string) => invoke_command<Outcome>("delete_local_file", { id });

export const set_local_file_motif = (id: string, motif: string | null) =>
  invoke_command<Outcome<{ motif: string | null }>>("set_local_file_motif", { id, motif });

export const set_local_file_date = (id: string, createdAt: string) =>
  invoke_command<Outcome>("set_local_file_date", { id, createdAt });
