import { formatDate, parseCacheTime } from "../dates";
import { formatNumber } from "../numbers";
import type { Side } from "../side";
import { joinPresent } from "../text";

export interface AttachmentRecord {
  id: string;
  /** Only in a list of both eyes. */
  side?: Side;
  filename: string;
  filePath: string;
  fileType: string;
  fileSize: number;
  label: string | null;
  createdAt: string;
  followupId: string | null;
}

/** In characters: the core keeps no more of an attachment's comment. */
export const LONGEST_COMMENT = 160;

export const isImage = (attachment: AttachmentRecord): boolean => attachment.fileType.startsWith("image/");

export const isVideo = (attachment: AttachmentRecord): boolean => attachment.fileType.startsWith("video/");

/** With the decimal comma of every other figure the fitter reads beside it. */
export function formatAttachmentSize(bytes: number): string {
  if (bytes < 1024) return `${bytes} o`;
  if (bytes < 1024 ** 2) return `${formatNumber(bytes / 1024, 0)} Ko`;
  return `${formatNumber(bytes / 1024 ** 2, 1)} Mo`;
}

/** The attachments of one visit in an album that several visits share. */
export interface AlbumGroup {
  /** Null for the file that owns the album. */
  followupId: string | null;
  title: string;
  attachments: AttachmentRecord[];
}

export interface AlbumContext {
  /** The open follow-up, when the album is another file's. */
  followupId?: string | null;
  albumLabel?: string | null;
  followupLabels?: Readonly<Record<string, string>>;
}

function groupTitle(id: string | null, newest: AttachmentRecord | undefined, context: AlbumContext): string {
  if (id === null) return context.albumLabel || "Dossier";
  const label = context.followupLabels?.[id];
  if (label) return id === context.followupId ? `${label} · ce suivi` : label;
  return joinPresent(["Suivi supprimé", formatDate(parseCacheTime(newest?.createdAt), "d MMMM")], " · ");
}

/** Takes a list that is newest first. The open follow-up leads, even when empty; the album's own come next. */
export function groupAlbum(attachments: readonly AttachmentRecord[], context: AlbumContext): AlbumGroup[] {
  const current = context.followupId || null;
  const ids = new Set([current, null, ...attachments.map(({ followupId }) => followupId)]);
  return [...ids].flatMap((id) => {
    const own = attachments.filter(({ followupId }) => followupId === id);
    if (own.length === 0 && (id === null || id !== current)) return [];
    return { followupId: id, title: groupTitle(id, own[0], context), attachments: own };
  });
}
