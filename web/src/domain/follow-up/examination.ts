import type { LensRecord, RawMeasures } from "@/domain/lens";
import type { DetectedAnswers } from "@/domain/topography";
import type { AnswerRow, EyeAnswers } from "./answers";
import type { Change } from "./changes";
import type { ControlEntry } from "./control-entry";
import type { PowerCategory } from "./power/categories";
import type { MaterialKey } from "./power/materials";

/** What the fitter may set in place of the file's values, for as long as the window stays open. */
export interface FormSettings {
  keratoAxis?: number;
  category?: PowerCategory;
  material?: MaterialKey;
  significantOverRefraction?: boolean;
}

/** What was read on the ortho-K difference map. */
export interface Detected extends DetectedAnswers {
  /** The centre of the treatment zone, in words. */
  centre: string;
}

/** All that the forms know of one eye. Every proposal is a function of this alone. */
export interface Examination {
  /** The lens as controlled. */
  lens: LensRecord;
  eye: RawMeasures;
  entry: ControlEntry;
  answers: EyeAnswers;
  settings: FormSettings;
  detected?: Detected | null;
  /** The user is of the maker's staff. */
  tavrelis?: boolean;
}

/** What every form makes of an examination. */
export interface Assessment {
  changes: Change[];
  /** What is proposed and cannot be among the changes. */
  warning?: string;
  /**
   * Some of what the lens needs is left to the fitter or to the technical assistance: another model, a
   * missing answer, a contradiction. Without changes, the lens is then not to be called suitable.
   */
  referred?: boolean;
  summary: AnswerRow[];
}
