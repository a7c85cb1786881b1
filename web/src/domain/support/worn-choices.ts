import type { Day } from "../dates";
import type { SummaryRow } from "../follow-up";
import { type LensRecord, lens_summary, model_label, readParameters } from "../lens";
import type { Side } from "../side";
import { joinPresent } from "../text";
import { type FittingDates, familyOf, newestFirst, type VisitFamily, wearText } from "../visits";
import type { WornLenses } from "../wearers/wearer";
import type { Consultation } from "./consultation";
import { lensDetailRows, sendableRows } from "./sections";

export interface WornLens {
  model: string;
  rows: SummaryRow[];
  origin: string | null;
  fittedOn: Day | null;
  wear: string | null;
}

/** A lens that the fitter may declare as the one being worn. */
export interface WornChoice {
  key: string;
  label: string;
  lens: WornLens;
}

/** The key of the lens that is marked as worn on this workstation. */
export const MARKED = "marked";

export interface WornContext {
  /** The family being shared. */
  family: VisitFamily;
  families: readonly VisitFamily[];
  fittingDates: FittingDates;
  wornLenses: WornLenses;
  fileLabel(id: string | null): string | null;
}

type Lens = Omit<LensRecord, "type">;

function wornLens(lens: Lens, origin: string | null, fittedOn: Day | null = null): WornLens {
  const rows = sendableRows(lensDetailRows(lens));
  return { model: model_label(lens.model), rows, origin, fittedOn, wear: wearText(fittedOn, new Date()) };
}

function markedChoice(side: Side, context: WornContext): WornChoice[] {
  const marked = context.wornLenses[side];
  if (!marked?.model) return [];
  const lens = { ...marked, model: marked.model, parameters: readParameters(marked.params) };
  const file = context.fileLabel(marked.fileId);
  const rootId = familyOf(context.families, marked.fileId)?.root.id ?? "";
  const origin = file && (rootId === context.family.root.id ? file : `${file} (autre dossier)`);
  return [
    {
      key: MARKED,
      label: `Portée : ${joinPresent([lens_summary(lens, 3), file], " — ")}`,
      lens: wornLens(lens, origin, context.fittingDates[rootId]),
    },
  ];
}

/** The marked lens, then that of each consultation, newest first. */
export function wornChoices(
  side: Side,
  consultations: readonly Consultation[],
  context: WornContext,
): WornChoice[] {
  const newest = [...consultations].reverse().sort((a, b) => newestFirst(a.item, b.item));
  const consulted = newest.flatMap(({ item, rootId, dossier, eyes }) => {
    const lens = eyes.find((eye) => eye.side === side)?.eye?.lens;
    if (!lens?.model) return [];
    const elsewhere = rootId !== context.family.root.id;
    const origin = elsewhere ? `${item.label} · ${dossier} (autre dossier)` : item.label;
    return {
      key: item.id,
      label: `${lens_summary(lens, 3)} — ${item.label}${elsewhere ? ` (${dossier})` : ""}`,
      lens: wornLens(lens, origin, context.fittingDates[rootId]),
    };
  });
  return [...markedChoice(side, context), ...consulted];
}
