import { boundedCache, sameAccount } from "@/domain/cache";
import type { AttachmentRecord } from "@/domain/photos";
import type { Side } from "@/domain/side";
import { invoke_command, type Outcome, succeeded } from "../invoke";

/** Where an attachment is filed. */
export interface AttachmentTarget {
  fileId: string;
  side: Side;
  followupId: string | null;
}

export const add_attachment = (request: AttachmentTarget & { sourcePath: string; label: string }) =>
  invoke_command<Outcome<{ id: string }>>("add_attachment", request);

export const paste_clipboard_image = (request: AttachmentTarget & { label: string | null }) =>
  invoke_command<Outcome<{ id: string }>>("paste_clipboard_image", request);

/** Newest first. Without a side, the right eye's and then the left eye's. */
export const get_attachments = (fileId: string, side?: Side) =>
  invoke_command<Outcome<{ attachments: AttachmentRecord[] }>>("get_attachments", { fileId, side });

/** The latest albums read, by file and side. */
const lastRead = boundedCache<string, AttachmentRecord[]>({
  name: "albums read",
  most: 12,
  wearerData: true,
});
const albumKey = (fileId: string, side: Side) => `${fileId} ${side}`;

/** Keeps what an album now holds, as the newest read. */
export function keepAttachments(fileId: string, side: Side, attachments: AttachmentRecord[]): void {
  lastRead.set(albumKey(fileId, side), attachments);
}

/** One side's attachments, newest first, kept as the latest read. Rejects with the reason. */
export async function readAttachments(fileId: string, side: Side): Promise<AttachmentRecord[]> {
  const sameAccountStill = sameAccount();
  const { attachments } = await succeeded(get_attachments(fileId, side));
  if (sameAccountStill()) keepAttachments(fileId, side, attachments);
  return attachments;
}

/** What an album held when it was last read or changed: shown at once while it is read again. */
export const lastAttachments = (fileId: string, side: Side): AttachmentRecord[] | undefined =>
  lastRead.get(albumKey(fileId, side));

export const get_attachment_preview = (filePath: string) =>
  invoke_command<Outcome<{ dataUrl: string }>>("get_attachment_preview", { filePath });

export const open_attachment = (filePath: string) => invoke_command<Outcome>("open_attachment", { filePath });

export const update_attachment_label = (attachmentId: string, label: string) =>
  invoke_command<Outcome>("update_attachment_label", { attachmentId, label });

export const delete_attachment = (attachmentId: string) =>
  invoke_command<Outcome>("delete_attachment", { attachmentId });
