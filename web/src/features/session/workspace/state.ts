import type { NewCalcDraft } from "@/domain/calculation";
import type { Day } from "@/domain/dates";
import type { PlatformKeratometry } from "@/domain/lens";
import type { PerSide, Side } from "@/domain/side";
import type { ExamPick, Topography } from "@/domain/topography";
import type {
  CalcEye,
  EnteredLens,
  EyeRecord,
  FileBySide,
  FileNames,
  FileView,
  FittingDates,
  LocalDocument,
  LocalFileSummary,
  PlatformFile,
  WearerNote,
} from "@/domain/visits";
import type { WearerSearchRow, WornLenses } from "@/domain/wearers/wearer";

export interface OpenWearer {
  wearer: WearerSearchRow;
  files: readonly PlatformFile[];
}

export interface ParkedSession extends OpenWearer {
  fileId: string | null;
  /** Milliseconds since 1970. */
  since: number;
}

export interface TopoProposal {
  /** Ids of the exams that may be chosen. */
  available: ReadonlySet<string>;
  selected: ExamPick[];
  sides: readonly Side[];
}

/** What the visit dialog asks. */
export interface VisitRequest {
  title: string;
  subtitle?: string | null;
  confirmLabel: string;
  withMotif?: boolean;
  /** The motif to start from. */
  initial?: string;
  /** `clearable`: an emptied date is an answer, which removes the date given before. */
  fitting?: { initial?: Day; clearable?: boolean };
  identity?: { autoName(day: Day): string; name: string; day: Day; fittedOn?: Day };
  topos?: TopoProposal;
  toposText?: { label: string; hint: string };
}

export interface VisitAnswer {
  motif: string;
  /** Empty for the automatic title. */
  name: string;
  day?: Day;
  fittedOn?: Day;
  topos: ExamPick[];
}

/** The input of the calculation window. */
export interface LocalCalc {
  wearer: WearerSearchRow;
  /** The calculation being edited; null for a new one. */
  editId: string | null;
  sourceLabel: string | null;
  sourceFileId: string | null;
  topoSources: FileBySide;
  /** Read from the watched folders, to be stored with the calculation. */
  topos: PerSide<Topography>;
  baseEyes: readonly EyeRecord[];
  initial: PerSide<CalcEye>;
  /** What the fitter is to know of an eye's measures before its lens is calculated. */
  notices?: PerSide<string>;
  biometry: boolean;
  /** Present when the calculation may go straight to the platform. */
  send?: { topos: ExamPick[]; topoKerato?: PerSide<PlatformKeratometry> };
}

/** The input of the free-entry window. */
export interface ManualLens {
  wearer: WearerSearchRow;
  editId: string | null;
  initial: PerSide<EnteredLens>;
  /** The draft of the "Nouveau calcul" dialog that this entry took the place of. */
  fromCalc?: NewCalcDraft;
}

/** What belongs to the open file, and is forgotten with it. */
interface FileState {
  /** The file that is shown, loading, or that failed to load. */
  currentFileId: string | null;
  selectedFile: FileView | null;
  /** Of a local file, with the entries that are not written yet. */
  fileDocument: LocalDocument | null;
  fileLoading: boolean;
  fileError: string | null;
  fileNotice: readonly string[];
  topoPoints: PerSide<Topography>;
  topoLoading: PerSide<boolean>;
  topoMissing: PerSide<boolean>;
}

/** What belongs to the open wearer, and is forgotten with them. */
interface WearerState extends FileState {
  selectedWearer: OpenWearer | null;
  localFiles: readonly LocalFileSummary[];
  filesLoading: boolean;
  /** Why their list of files could not be read, when it could not: none listed is then not none. */
  filesError: string | null;
  fileNames: FileNames;
  fittingDates: FittingDates;
  renamingFileId: string | null;
  wearerNotes: readonly WearerNote[];
  showNotes: boolean;
  showWearerInfo: boolean;
  controlAsk: (VisitRequest & { answer(answer: VisitAnswer | null): void }) | null;
  /** The control that was just created: its window opens once it is the selected file. */
  freshControl: string | null;
}

export interface SessionState extends WearerState {
  /** The details of the platform files read lately, the latest last: see `withFileDetails`. */
  fileCache: ReadonlyMap<string, FileView>;
  /** Newest first. */
  minimized: readonly ParkedSession[];
  /** The directory's worn lenses, by wearer id. */
  currentLenses: Record<string, WornLenses | undefined>;
  followupPending: boolean;
  /** Goes up when control topographies have been imported. */
  controlTopoVersion: number;
  /**
   * Goes up each time the file shown is closed, as when another opens; not when an edit puts the copy that it
   * made of a platform file in its place. What was begun on a file's card ends with it.
   */
  fileTurn: number;
  localCalc: LocalCalc | null;
  manualLens: ManualLens | null;
  /** An edit of a value, a design or a material is under way. */
  designBusy: boolean;
}

/** The files of the last dozen wearers or so: a wearer of the day shows again at once. */
export const FILES_KEPT = 64;

/**
 * `cache` with `details` as the latest entry, less the files written longest ago beyond `FILES_KEPT`, so that a
 * day of wearers opened one after the other does not keep every file that it read. The files `open` holds, those
 * of the open wearer, stay.
 */
export function withFileDetails(
  cache: ReadonlyMap<string, FileView>,
  id: string,
  details: FileView,
  open: readonly { id: string }[],
): ReadonlyMap<string, FileView> {
  const kept = new Map(cache);
  kept.delete(id);
  kept.set(id, details);
  const staying = new Set(open.map((file) => file.id));
  for (const oldest of kept.keys()) {
    if (kept.size <= FILES_KEPT) break;
    if (!staying.has(oldest)) kept.delete(oldest);
  }
  return kept;
}

export const NO_FILE: FileState = {
  currentFileId: null,
  selectedFile: null,
  fileDocument: null,
  fileLoading: false,
  fileError: null,
  fileNotice: [],
  topoPoints: {},
  topoLoading: {},
  topoMissing: {},
};

export const NO_WEARER: WearerState = {
  ...NO_FILE,
  selectedWearer: null,
  localFiles: [],
  filesLoading: false,
  filesError: null,
  fileNames: {},
  fittingDates: {},
  renamingFileId: null,
  wearerNotes: [],
  showNotes: false,
  showWearerInfo: false,
  controlAsk: null,
  freshControl: null,
};

export const NO_SESSION: SessionState = {
  ...NO_WEARER,
  fileCache: new Map(),
  minimized: [],
  currentLenses: {},
  followupPending: false,
  controlTopoVersion: 0,
  fileTurn: 0,
  localCalc: null,
  manualLens: null,
  designBusy: false,
};
