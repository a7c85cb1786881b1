import type { ReactNode } from "react";
import type { ControlEntry, Examination, ToolChanges } from "@/domain/follow-up";
import type { LensRecord, RawMeasures } from "@/domain/lens";
import type { Points } from "@/domain/topography";

/** What the control window is given of one eye. */
export interface EyeEntry {
  eye: RawMeasures;
  /** As controlled: before any optimisation of this visit. */
  lens: LensRecord | null | undefined;
  /** An earlier optimisation of this visit changed the lens. */
  optimised?: boolean;
  /** The changes of that optimisation, by tool. */
  applied?: ToolChanges;
  control?: ControlEntry;
  detected?: Examination["detected"];
  /** Of the file that the measures come from. */
  sourceLabel: string;
  topo?: Points;
  /** The ortho-K differential, shown in place of the file's topography. */
  followup?: ReactNode;
}
