import type { ControlEntries, LensCorrection, OptimAnswers, Optimisation } from "../follow-up";
import { asObject } from "../json";
import type { LensFamily, ParameterValues, RawMeasures } from "../lens";
import type { PerSide } from "../side";
import { type EyeRecord, readEyes } from "./eye";
import type { FileBySide, FileView } from "./files";
import type { LocalKind } from "./kinds";

/** What one eye's lens was calculated from. */
export interface CalcEye {
  measures: RawMeasures;
  model?: string | null;
  material?: string | null;
  family?: LensFamily | null;
  /** The model follows the suggestion for the family. */
  auto?: boolean;
  /** The parameters fixed by the fitter. */
  overrides?: ParameterValues;
}

export interface CalcPreferences {
  solanceProgressiveBiometry?: boolean;
}

export interface Calculation {
  at: string;
  eyes: PerSide<CalcEye>;
  preferences?: CalcPreferences;
}

export interface ControlTopo {
  captureDate: string | null;
  topographer: string | null;
}

/** The content of a local file. Whoever rewrites it keeps the members that it does not know. */
export interface LocalDocument extends Pick<FileView, "lensSources" | "dossiers" | "sentToOrvane"> {
  eyes: EyeRecord[];
  /** The file whose topography both eyes use. Not the parent, which the file's summary names. */
  sourceFileId?: string | null;
  topoSources?: FileBySide;
  calc?: Calculation;
  control?: ControlEntries;
  optimisation?: PerSide<Optimisation>;
  lensCorrections?: PerSide<LensCorrection>;
  optimAnswers?: OptimAnswers;
  controlTopos?: PerSide<ControlTopo>;
  /** Still to be normalised. */
  vevuder?: unknown;
}

export interface LocalFile {
  kind: LocalKind | null;
  createdAt: string;
  data: LocalDocument;
}

export function readDocument(data: unknown): LocalDocument {
  const document = asObject(data);
  return { ...document, eyes: readEyes(document.eyes) };
}
