import type { Day } from "../dates";
import { model_label } from "../lens";
import { type BySide, bySide, type Side } from "../side";
import { charCount, takeChars } from "../text";
import { isCalculationKind, isVevuderKind, LONGEST_NOTE, type Visit } from "../visits";
import type { Wearer } from "../wearers/wearer";
import { type Consultation, type Content, filesToSend } from "./consultation";
import { birthDay, type Mask, mask_names, NO_MASK, wearerLabel } from "./privacy";
import { eyeSections, rowsCut, shorten } from "./sections";
import { isoTime } from "./texts";
import type { WornLens } from "./worn-choices";

const LONGEST_LABEL = 120;
const LONGEST_ORIGIN = 160;

/** The longest texts that the fitter writes to the support, in characters: a share's question, a reply. */
export const SHARE_LIMITS = { question: 4000, reply: 2000 } as const;
const MOST_NOTES = 100;

export type ShareScope = "dossier" | "history";

/** All that the fitter has decided in the share window. */
export interface Composition {
  wearer: Wearer;
  /** The file that the window was opened on. */
  root: Consultation;
  fittedOn: Day | null;
  scope: ShareScope;
  /** The selected ones, in their order. */
  consultations: readonly Consultation[];
  content: Content;
  includeName: boolean;
  message: string;
  worn: BySide<WornLens | null>;
}

export type ElementKind = "topo-map" | "topo-points" | "topo-diff" | "fluo" | "photo" | "video" | "document";

/** A file that the core has measured and holds ready. */
export interface PreparedFile {
  path: string;
  contentType: string;
  sizeBytes: number;
  sha256: string;
}

export interface PreparedShareFile extends PreparedFile {
  clientId: string;
  consultationId: string;
  side: Side;
  kind: ElementKind;
  label: string;
  capturedAt: string | null;
}

export interface SharePackage {
  consultations: ConsultationEntry[];
  files: PreparedShareFile[];
  /** What could not be prepared, and why. */
  skipped: string[];
}

export const maskOf = ({ wearer, includeName }: Pick<Composition, "wearer" | "includeName">): Mask =>
  includeName ? NO_MASK : mask_names(wearer.firstName, wearer.lastName);

export const sentLabel = (label: string, mask: Mask): string => takeChars(mask(label), LONGEST_LABEL);

/** The caption of a file: the comment of a photo may be longer than the support takes. */
export const sentCaption = (label: string, mask: Mask): string => shorten(mask(label), LONGEST_LABEL);

export const consultationId = (position: number): string => `c${position + 1}`;

/** Notes were once kept at any length. */
const sentNoteText = (content: string | null | undefined, mask: Mask): string =>
  shorten(mask(content ?? ""), LONGEST_NOTE);

/** The notes of a consultation that travel, the others being the oldest of its platform notes. */
const sentNotes = ({ notes }: Consultation): Consultation["notes"] => notes.slice(0, MOST_NOTES);

/**
 * What of the fitter's texts does not go whole, as the content chosen sends them: notes, file comments and
 * the comments of the eyes' sheets that go cut, and notes left out for their number.
 */
export function textsCut(consultations: readonly Consultation[], content: Content, mask: Mask) {
  const notes = content.notes ? consultations.flatMap(sentNotes) : [];
  const captions = consultations.flatMap((each) => filesToSend(each, content)).map(({ label }) => label);
  const over = (texts: (string | null | undefined)[], limit: number) =>
    texts.filter((text) => charCount(mask(text?.trim() ?? "")) > limit).length;
  return {
    notes: over(
      notes.map(({ content }) => content),
      LONGEST_NOTE,
    ),
    notesLeftOut: content.notes ? consultations.flatMap(({ notes }) => notes).length - notes.length : 0,
    captions: over(captions, LONGEST_LABEL),
    rows: consultations.flatMap(({ eyes }) => eyes).reduce((sum, eye) => sum + rowsCut(eye, mask), 0),
  };
}

function consultationEntry(consultation: Consultation, content: Content, mask: Mask) {
  const { item, dossier, kind, wear, eyes } = consultation;
  return {
    label: sentLabel(item.label, mask),
    dossier: sentLabel(dossier, mask) || null,
    kind,
    wear,
    motif: sentLabel(item.motif ?? "", mask) || null,
    eyes: bySide((side) => {
      const sections = eyes.filter((eye) => eye.side === side).flatMap((eye) => eyeSections(eye, mask));
      return sections.length > 0 ? { sections } : null;
    }),
    notes: (content.notes ? sentNotes(consultation) : []).map((note) => ({
      author: sentLabel(note.author ?? "", mask),
      at: isoTime(note.createdAt) ?? new Date(0).toISOString(),
      text: sentNoteText(note.content, mask),
    })),
  };
}

export type ConsultationEntry = ReturnType<typeof consultationEntry> & { id: string; date: string };

/** One without a date takes that of the one before. */
export function consultationEntries(
  consultations: readonly Consultation[],
  content: Content,
  mask: Mask,
): ConsultationEntry[] {
  let date = new Date().toISOString();
  return consultations.map((consultation, position) => {
    date = isoTime(consultation.item.createdAt) ?? date;
    return { id: consultationId(position), date, ...consultationEntry(consultation, content, mask) };
  });
}

function dossierKind({ local, kind }: Visit) {
  if (isVevuderKind(kind)) return "vevuder";
  return local && isCalculationKind(kind) ? kind : "orvane";
}

function dossierOf({ root: { item, eyes }, scope, consultations, fittedOn }: Composition, mask: Mask) {
  const roots = new Set(consultations.map(({ rootId }) => rootId).filter(Boolean));
  return {
    label: scope === "history" ? `Historique · ${roots.size} dossiers` : sentLabel(item.label, mask),
    kind: dossierKind(item),
    createdAt: isoTime(item.createdAt),
    fittedOn,
    orvaneFileId: item.local ? null : item.id,
    lenses: bySide((side) => {
      const model = eyes.find((eye) => eye.side === side)?.eye?.lens?.model;
      return model ? model_label(model) : null;
    }),
  };
}

/** What the core is given. It withholds the paths, the origin and, unless they are included, the names. */
export function shareRecord(
  clientId: string,
  composition: Composition,
  { consultations, files }: SharePackage,
) {
  const { wearer, root, scope, includeName, message, worn } = composition;
  const { lastName, firstName } = wearer;
  const mask = maskOf(composition);
  return {
    clientId,
    includeName,
    scope,
    wearer: { label: wearerLabel(wearer), lastName, firstName, birthDate: birthDay(wearer.birthDate) },
    worn: bySide((side) => {
      const lens = worn[side];
      return lens && { ...lens, origin: lens.origin && takeChars(mask(lens.origin), LONGEST_ORIGIN) };
    }),
    dossier: dossierOf(composition, mask),
    message: mask(message.trim()),
    consultations,
    files,
    origin: { wearerId: wearer.id, fileId: root.item.id },
  };
}

export type ShareRecord = ReturnType<typeof shareRecord>;
