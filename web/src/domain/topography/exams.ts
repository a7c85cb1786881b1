import { parseDate } from "@/domain/dates";
import type { Side } from "@/domain/side";
import type { Points } from "./points";

interface PatientInfo {
  last_name: string;
  first_name: string;
  eye: string;
  full_name: string;
  birth_date?: string;
}

/** One exam found in a watched folder. */
export interface ScannedGroup {
  id: string;
  topographer: string;
  topographer_name: string;
  icon: string;
  files: string[];
  file_count: number;
  is_complete: boolean;
  /** Why the exam is incomplete or doubtful. */
  validation_message?: string | null;
  eye: string;
  patient_info?: PatientInfo | null;
  local_only: boolean;
  /** Changes when a file is written again: the import refuses an exam whose files are no longer those previewed. */
  stamp?: string;
}

export interface ScanResult {
  success: boolean;
  groups: ScannedGroup[];
  total_files: number;
  scanned_path: string;
}

/** What an exam's files hold. Keratometry is in millimetres of radius, its axis that of the flat meridian. */
export interface TopographyPreview {
  points: Points;
  pointCount: number;
  ringNumber: number | null;
  meridianNumber: number | null;
  kFlat: number | null;
  kSteep: number | null;
  kAxis: number | null;
  eccentricity: number | null;
  steepEccentricity: number | null;
  hvid: number | null;
  pupilDiameter: number | null;
  patientName: string | null;
  captureDate: string | null;
  fileDate: string | null;
  eye: string | null;
  warnings: string[];
}

export type PreviewState =
  | { status: "pending"; preview?: undefined }
  | { status: "failed"; error: string; preview?: undefined }
  | { status: "ready"; preview: TopographyPreview /** Of the central 4 mm, 0..1. */; measuredShare: number };

/** A scanned group with what is known of it so far. */
export interface Exam {
  group: ScannedGroup;
  state: PreviewState;
  eye: Side | null;
  date: Date | null;
}

/** An exam chosen for an eye. */
export interface ExamPick {
  group: ScannedGroup;
  eye: Side;
}

/** The name of an exam's first file, with its extension. */
export const firstFileOf = ({ files }: ScannedGroup): string => files[0]?.split(/[\\/]/).pop() ?? "";

/** The groups of several folders, in order. Of two with the same id, the first stays. */
export function mergeGroups(results: readonly ScanResult[]): ScannedGroup[] {
  const byId = new Map<string, ScannedGroup>();
  for (const group of results.flatMap(({ groups }) => groups)) {
    if (!byId.has(group.id)) byId.set(group.id, group);
  }
  return [...byId.values()];
}

const INSTRUMENT_FAMILIES: Readonly<Record<string, string>> = {
  tms_native: "tms4",
  tms5_native: "tms5",
  easygraph: "keratograph",
};

/** No selection means every instrument. */
export const passesFilter = ({ topographer }: ScannedGroup, selected: readonly string[]): boolean =>
  selected.length === 0 ||
  selected.includes(topographer) ||
  selected.includes(INSTRUMENT_FAMILIES[topographer]);

const FOREIGN_HEADER = "XREF.dat commence par un autre examen";

/** Whether the preview's name, eye and keratometry were read from another exam's header. */
export const hasForeignHeader = ({ warnings }: TopographyPreview): boolean =>
  warnings.some((warning) => warning.startsWith(FOREIGN_HEADER));

/** The preview without the measures that belong to another exam: the only form to copy into a fitting. */
export const withOwnMeasures = (preview: TopographyPreview): TopographyPreview =>
  hasForeignHeader(preview)
    ? {
        ...preview,
        kFlat: null,
        kSteep: null,
        kAxis: null,
        eccentricity: null,
        steepEccentricity: null,
        hvid: null,
        pupilDiameter: null,
      }
    : preview;

const ownHeader = ({ preview }: PreviewState) => (preview && !hasForeignHeader(preview) ? preview : null);

/** How exports write each eye, in upper case. */
export const SIDE_WORDS: Readonly<Record<Side, readonly string[]>> = {
  OD: ["OD", "R", "D", "RIGHT", "DROIT"],
  OG: ["OG", "OS", "L", "G", "LEFT", "GAUCHE"],
};

function readEye(text: string | null | undefined): Side | null {
  const word = text?.trim().toUpperCase() ?? "";
  if (SIDE_WORDS.OD.includes(word)) return "OD";
  return SIDE_WORDS.OG.includes(word) ? "OG" : null;
}

/** Instruments whose clock was never set date their exams before this year. */
const FIRST_REAL_YEAR = 1991;

/** When the exam was taken, or failing that when its files were written. */
function examDate(preview: TopographyPreview | undefined): Date | null {
  const captured = parseDate(preview?.captureDate);
  return captured && captured.getFullYear() >= FIRST_REAL_YEAR ? captured : parseDate(preview?.fileDate);
}

/** What a .bcs of the right eye is previewed with: the platform's reader records it as the left one. */
const RIGHT_EYE_READ_AS_LEFT = "Œil droit (R) dans le fichier";

/** The eye that the export's own header writes. */
function headerEye(state: PreviewState): Side | null {
  const header = ownHeader(state);
  if (header?.warnings.some((warning) => warning.startsWith(RIGHT_EYE_READ_AS_LEFT))) return "OD";
  return readEye(header?.eye);
}

/**
 * The eye of the file name and the first eye the export gives that is not the same: that of its patient record,
 * else that of its header. A file renamed by hand, or named with a patient's initial, names the wrong eye.
 */
function contradictoryEyes({ eye, patient_info }: ScannedGroup, state: PreviewState): [Side, Side] | null {
  const named = readEye(eye);
  const written = [readEye(patient_info?.eye), headerEye(state)].find((side) => side && side !== named);
  return named && written ? [named, written] : null;
}

function eyeDoubts(group: ScannedGroup, state: PreviewState): string[] {
  const eyes = contradictoryEyes(group, state);
  return eyes ? [`Le nom du fichier dit ${eyes[0]}, l'examen dit ${eyes[1]} : choisissez l'œil.`] : [];
}

/** Of a file name and an export that disagree, neither is believed: the fitter chooses the eye. */
export const describeExam = (group: ScannedGroup, state: PreviewState): Exam => ({
  group,
  state,
  eye: contradictoryEyes(group, state)
    ? null
    : (readEye(group.eye) ?? readEye(group.patient_info?.eye) ?? headerEye(state)),
  date: examDate(state.preview),
});

export const examPatientName = ({ group, state }: Exam): string =>
  group.patient_info?.full_name.trim() || ownHeader(state)?.patientName?.trim() || "";

/** Doubts about an exam that can be imported all the same. */
export const examWarnings = ({ group, state }: Exam): string[] => [
  ...(group.is_complete && group.validation_message ? [group.validation_message] : []),
  ...eyeDoubts(group, state),
  ...(state.preview?.warnings ?? []),
];

/** Undated exams come last; the id settles ties. */
export const newestFirst = (a: Exam, b: Exam): number =>
  (b.date?.getTime() ?? 0) - (a.date?.getTime() ?? 0) ||
  Number(a.group.id > b.group.id) - Number(a.group.id < b.group.id);
