import { type FileView, type PlatformFile, readEyes } from "@/domain/visits";
import type { Wearer } from "@/domain/wearers/wearer";
import { invoke_command, type Outcome } from "../invoke";

export const get_wearer_details = (wearerId: string) =>
  invoke_command<Outcome<{ wearer: Wearer; files: PlatformFile[] }>>("get_wearer_details", { wearerId });

export async function get_file_details(fileId: string): Promise<Outcome<FileView>> {
  const reply = await invoke_command<Outcome<FileView>>("get_file_details", { fileId });
  return reply.success ? { ...reply, eyes: readEyes(reply.eyes) } : reply;
}
