import type { ControlEntry, LensCorrection, Optimisation, SummarySection } from "../follow-up";
import { readTreatment, treatmentOf } from "../follow-up/orthok";
import { type LensOrder, ORDER_STATUS_LABELS } from "../orders";
import { type AttachmentRecord, isImage, isVideo } from "../photos";
import type { ScleralEye } from "../scleral";
import type { Side } from "../side";
import type { CurvatureMode, Topography } from "../topography";
import type { CachedNote, ControlTopo, EyeRecord, Visit } from "../visits";
import { MEBIBYTE, sizeText } from "./texts";

/** All that one consultation knows of one eye. */
export interface ConsultedEye {
  side: Side;
  eye?: EyeRecord;
  control?: ControlEntry;
  optimisation?: Optimisation;
  correction?: LensCorrection;
  topo?: Topography;
  topoMeta?: ControlTopo;
  /** The topography from before an ortho-K treatment. */
  initial?: Topography;
  vevuder?: ScleralEye;
  extra?: SummarySection[];
}

export type AttachmentKind = "photo" | "video" | "document" | "unsupported";

export interface ConsultedFile extends AttachmentRecord {
  side: Side;
  kind: AttachmentKind;
}

/** A file, a follow-up or an order, as it is offered for sharing. */
export interface Consultation {
  item: Visit;
  /** The first file of its family, and that file's label. */
  rootId: string;
  dossier: string;
  kind: "dossier" | "control" | "followup" | "optimisation" | "renewal" | "order";
  wear: string | null;
  eyes: ConsultedEye[];
  files: ConsultedFile[];
  notes: CachedNote[];
}

/** What travels besides the measures, the lenses and the control sheets. */
export type Content = Record<"topographies" | "photos" | "videos" | "documents" | "notes", boolean>;

export const USUAL_CONTENT: Content = {
  topographies: true,
  photos: true,
  videos: true,
  documents: false,
  notes: false,
};

export function attachmentKind(attachment: AttachmentRecord): AttachmentKind {
  if (isImage(attachment)) return "photo";
  if (isVideo(attachment)) return "video";
  return attachment.fileType === "application/pdf" ? "document" : "unsupported";
}

export const isRoot = ({ item, rootId }: Consultation): boolean => item.id === rootId;

export const controlledLens = ({ optimisation, eye }: ConsultedEye) => optimisation?.before ?? eye?.lens;

/** What an ortho-K lens has done to this eye. Null without both topographies. */
export function treatmentReading(eye: ConsultedEye, mode: CurvatureMode) {
  if (!eye.topo || !eye.initial) return null;
  const treatment = treatmentOf(controlledLens(eye), eye.eye?.pupilDiameter);
  return readTreatment(eye.initial.points, eye.topo.points, mode, treatment);
}

/** `root` is that of the family that holds the order's file. */
export const orderConsultation = (
  { id, createdAt, status, sheet }: LensOrder,
  root?: Visit,
): Consultation => ({
  item: {
    id,
    createdAt,
    label: "Commande",
    motif: ORDER_STATUS_LABELS[status],
    local: true,
    kind: null,
    followUps: 0,
    followUpOf: null,
  },
  rootId: root?.id ?? "",
  dossier: root?.label ?? "Commandes",
  kind: "order",
  wear: null,
  eyes: sheet.lines.map(({ side, model, material, params }) => {
    const rows = [{ label: "Modèle", value: model }, { label: "Matériau", value: material ?? "" }, ...params];
    return { side, extra: [{ title: "Lentille commandée", rows }] };
  }),
  files: [],
  notes: [],
});

export function count_package(consultations: readonly Consultation[]) {
  const files = consultations.flatMap(({ files }) => files);
  const count = (kind: AttachmentKind) => files.filter((file) => file.kind === kind).length;
  return {
    topographies: consultations.flatMap(({ eyes }) => eyes).filter(({ topo }) => topo).length,
    photos: count("photo"),
    videos: count("video"),
    documents: count("document"),
    unsupported: count("unsupported"),
    notes: consultations.flatMap(({ notes }) => notes).length,
  };
}

export type SentFile = ConsultedFile & { kind: Exclude<AttachmentKind, "unsupported"> };

export const filesToSend = ({ files }: Consultation, content: Content): SentFile[] =>
  files.filter((file): file is SentFile => file.kind !== "unsupported" && content[`${file.kind}s`]);

/** Of the attachments, in bytes. */
export const package_size = (consultations: readonly Consultation[], content: Content): number =>
  consultations
    .flatMap((each) => filesToSend(each, content))
    .reduce((sum, { fileSize }) => sum + fileSize, 0);

const MOST_BYTES = 800 * MEBIBYTE;
const MOST_CONSULTATIONS = 200;
const MOST_ELEMENTS = 600;
/** A map, its points, two differences and a simulation. */
const ELEMENTS_PER_TOPOGRAPHY = 5;

/** Why this is too much for one share. */
export function packageProblems(consultations: readonly Consultation[], content: Content): string[] {
  const size = package_size(consultations, content);
  const counts = count_package(consultations);
  const sent = (what: keyof Content) => (content[what] ? counts[what] : 0);
  const elements = sent("photos") + sent("videos") + ELEMENTS_PER_TOPOGRAPHY * sent("topographies");

  const problems: string[] = [];
  if (size > MOST_BYTES) {
    problems.push(
      `Les pièces jointes pèsent ${sizeText(size)} : 800 Mo au plus. Retirez une vidéo ou une consultation.`,
    );
  }
  if (consultations.length > MOST_CONSULTATIONS || elements > MOST_ELEMENTS) {
    problems.push(
      "Trop d'éléments pour un seul envoi (200 consultations et 600 fichiers au plus) : décochez les plus anciens.",
    );
  }
  return problems;
}
