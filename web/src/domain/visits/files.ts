import type { Day } from "../dates";
import type { PerSide } from "../side";
import { lengthProblem } from "../text";
import type { EyeRecord } from "./eye";
import type { LocalKind } from "./kinds";

/** A file of the platform, or one of its follow-ups. */
export interface PlatformFile {
  id: string;
  createdAt?: string | null;
  lastUpdate?: string | null;
  createdBy?: string | null;
  /** Of a file, how many follow-ups it has; of a follow-up, its number. */
  lastFollowUp?: number;
  followUpOf?: string | null;
}

/** Without the follow-ups. */
export const firstFiles = (files: readonly PlatformFile[]): PlatformFile[] =>
  files.filter((file) => !file.followUpOf);

export interface LocalFileSummary {
  id: string;
  /** The file it was made from: of a follow-up, its parent in the visit tree. */
  sourceFileId: string | null;
  kind: LocalKind | null;
  createdAt: string;
  motif: string | null;
}

/** Everything that the visit tree and the labels of a wearer's files are made from. */
export interface WearerFiles {
  files: readonly PlatformFile[];
  localFiles: readonly LocalFileSummary[];
  /** The titles given by the fitter, by file id. */
  names?: FileNames;
}

/** Null for a platform file. */
export const localKindOf = ({ localFiles }: WearerFiles, id: string | undefined): LocalKind | null =>
  localFiles.find((file) => file.id === id)?.kind ?? null;

export type FileNames = Readonly<Record<string, string | undefined>>;

/** The day of the first fitting, by the id of a family's root. */
export type FittingDates = Readonly<Record<string, Day | undefined>>;

export const LONGEST_FILE_NAME = 60;
export const LONGEST_MOTIF = 120;

/** A file id for each eye that has one. */
export type FileBySide = PerSide<string>;

export interface CachedNote {
  id: number;
  content: string | null;
  author: string | null;
  authorHref: string | null;
  createdAt: string | null;
  fromTavrelis: boolean;
  /** Kept on this workstation only. */
  local: boolean;
  public: boolean;
  /** A change of it waits to be sent. */
  pending: boolean;
  /** Written here by another fitter than the one signed in: it waits for them to sign in again. */
  awaitsAuthor?: boolean;
  mine?: boolean;
}

/** The longest note, in characters, that the workstation keeps and sends. */
export const LONGEST_NOTE = 4000;

/** "Note trop longue (4 012 caractères : 4 000 au plus)" for a note, trimmed, over its limit. Null within it. */
export function noteTooLong(text: string): string | null {
  const problem = lengthProblem(text.trim(), LONGEST_NOTE);
  return problem && `Note trop longue (${problem})`;
}

export interface WearerNote extends CachedNote {
  fileId: string;
  /** The label of its file. */
  origin: string;
}

/** A file as it is shown, platform or local. */
export interface FileView {
  fileId: string;
  eyes: EyeRecord[];
  notes: CachedNote[];
  /** The file whose topography both eyes use, unless `topoSources` says otherwise. */
  topoFileId?: string;
  topoSources?: FileBySide;
  /** Of a local follow-up: the file whose lens each eye took over, and the one whose album it shares. */
  lensSources?: FileBySide;
  dossiers?: FileBySide;
  /** Of a local calculation: the platform file made from it. */
  sentToOrvane?: { fileId: string; at: string };
  /** Of a platform file. */
  prescriberId?: string | number | null;
  warnings?: string[];
  fromCache?: boolean;
}

export interface LensHistoryEntry {
  fileId: string;
  createdAt: string | null;
  side: string;
  model: string | null;
  type: string | null;
  material: string | null;
  color: string | null;
  params: unknown;
}
