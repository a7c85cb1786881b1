import type { LensRecord, PlatformKeratometry } from "@/domain/lens";
import type { BySide, Side } from "@/domain/side";
import type { ExamPick } from "@/domain/topography";
import { invoke_command } from "../invoke";

interface ImportGroup {
  topographyId: string;
  eyeSide: Side;
  topographType: string;
  /** Of the scan whose preview the fitter saw. */
  stamp?: string;
}

export const importGroupsOf = (picks: readonly ExamPick[]): ImportGroup[] =>
  picks.map(({ group, eye }) => ({
    topographyId: group.id,
    eyeSide: eye,
    topographType: group.topographer,
    stamp: group.stamp,
  }));

/** `success` is false as soon as one step failed; `fileId` says whether the file exists all the same. */
export interface ImportReply {
  success: boolean;
  partial?: boolean;
  error?: string;
  message?: string;
  wearerId?: string;
  fileId?: string | null;
  fileUrl?: string;
  created?: { wearer?: boolean; file?: boolean };
  topographies?: { eye: "right" | "left"; success: boolean; error?: string }[];
  /** One for each lens that was sent. */
  compute?: { side: Side; success: boolean; error?: string }[];
  warnings?: string[];
}

type RefractionArgument = Partial<Record<"sphere" | "cylinder" | "axis" | "addition" | "hvid", number>>;

interface NewFileRequest {
  wearerId: string;
  groups: ImportGroup[];
  refractionOd: RefractionArgument;
  refractionOg: RefractionArgument;
  lenses: Partial<BySide<LensRecord>>;
  keratometryOd?: PlatformKeratometry | null;
  keratometryOg?: PlatformKeratometry | null;
  topoOrigin?: Partial<BySide<string>>;
}

export const import_topos_to_file = (fileId: string, groups: ImportGroup[]) =>
  invoke_command<ImportReply>("import_topos_to_file", { fileId, groups });

export const new_file_and_import = (request: NewFileRequest) =>
  invoke_command<ImportReply>("new_file_and_import", request);

interface NewWearerRequest extends Omit<NewFileRequest, "wearerId" | "topoOrigin"> {
  firstName: string;
  lastName: string;
  /** Empty when it is not known. */
  birthDate: string;
  createFile: boolean;
  accountHref?: string;
}

export const create_wearer_and_import = (request: NewWearerRequest) =>
  invoke_command<ImportReply>("create_wearer_and_import", request);
