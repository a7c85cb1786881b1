import { openLocalCalc, openManualLens, saveLocalCalc, saveManualLens } from "./calculations";
import * as controlEdits from "./control-edits";
import { flushSaves } from "./drafts";
import * as examImports from "./exam-imports";
import * as eyeEdits from "./eye-edits";
import { createLocalFollowup, followupFromFile, followupFromWorn, nextControl } from "./followups";
import { loadLocalFiles, removeLocalFile, rewriteLocalFile } from "./local-files";
import { editControl, editFittingDate, renameFile } from "./names";
import { refreshFileNotes } from "./notes";
import { loadEyesToTakeOver, loadFileEyes, openFileDetails } from "./open-file";
import * as openWearer from "./open-wearer";
import { minimizeCurrentWearer, switchToSession, unparkWearer } from "./parking";
import type { SessionState } from "./state";
import { loadTopoPoints, readTopography } from "./topographies";
import * as vevuder from "./vevuder";
import type { Workspace } from "./workspace";
import { toggleWorn } from "./worn-lenses";

const setter =
  <Key extends keyof SessionState>(key: Key) =>
  (workspace: Workspace, value: SessionState[Key]) =>
    workspace.set({ [key]: value });

export const OPERATIONS = {
  ...openWearer,
  minimizeCurrentWearer,
  switchToSession,
  unparkWearer,
  toggleWorn,
  refreshFileNotes,

  openFileDetails,
  loadFileEyes,
  loadEyesToTakeOver,
  loadTopoPoints,
  readTopography,
  renameFile,
  editFittingDate,
  editControl,

  loadLocalFiles,
  rewriteLocalFile,
  removeLocalFile,
  flushSaves,
  createLocalFollowup,
  followupFromFile,
  followupFromWorn,
  nextControl,
  ...vevuder,
  ...examImports,
  ...controlEdits,

  ...eyeEdits,
  openLocalCalc,
  saveLocalCalc,
  openManualLens,
  saveManualLens,

  setShowNotes: setter("showNotes"),
  setShowWearerInfo: setter("showWearerInfo"),
  setRenamingFileId: setter("renamingFileId"),
  setFreshControl: setter("freshControl"),
  setLocalCalc: setter("localCalc"),
  setManualLens: setter("manualLens"),
};

type Bound<Table> = {
  [Name in keyof Table]: Table[Name] extends (workspace: Workspace, ...args: infer Args) => infer Answer
    ? (...args: Args) => Answer
    : never;
};

export type Operations = Bound<typeof OPERATIONS>;
