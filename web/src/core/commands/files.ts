import { type FileView, type PlatformFile, readEyes } from "@/domain/visits";
import type { Wearer } from "@/domain/wearers/wearer";
import { invoke_command, type Outcome } from "../invoke";

/** `followUps: false` leaves the follow-ups out, and spares a read of each file that has some. */
export const get_wearer_details = (wearerId: string, { followUps = true } = {}) =>
  invoke_command<Outcome<{ wearer: Wearer; files: PlatformFile[] }>>("get_wearer_details", {
    wearerId,
    ...(followUps ? {} : { followUps }),
  });

export async function get_file_details(fileId: string): Promise<Outcome<FileView>> {
  const reply = await invoke_command<Outcome<FileView>>("get_file_details", { fileId });
  return reply.success ? { ...reply, eyes: readEyes(reply.eyes) } : reply;
}
