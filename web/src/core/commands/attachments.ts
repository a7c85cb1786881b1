import type { AttachmentRecord } from "@/domain/photos";
import type { Side } from "@/domain/side";
import { invoke_command, type Outcome } from "../invoke";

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

export const get_attachment_preview = (filePath: string) =>
  invoke_command<Outcome<{ dataUrl: string }>>("get_attachment_preview", { filePath });

export const open_attachment = (filePath: string) => invoke_command<Outcome>("open_attachment", { filePath });

export const update_attachment_label = (attachmentId: string, label: string) =>
  invoke_command<Outcome>("update_attachment_label", { attachmentId, label });

export const delete_attachment = (attachmentId: string) =>
  invoke_command<Outcome>("delete_attachment", { attachmentId });
