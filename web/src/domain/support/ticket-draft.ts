import { asObject, asText } from "../json";
import { joinPresent, takeChars } from "../text";
import { SEVERITIES, type Severity, TICKET_TYPES, type TicketType } from "./ticket";

export const MOST_SCREENSHOTS = 3;

/** The longest texts of a ticket, in characters. */
export const TICKET_LIMITS = { title: 120, description: 5000, answer: 5000 } as const;

export const TICKET_SCREENS = [
  "Porteurs",
  "Fiche porteur / dossier",
  "Topographies",
  "Nouveau calcul",
  "Optimisation",
  "Simulateur fluo",
  "Compte rendu",
  "Commande",
  "Historique des commandes",
  "Notes",
  "Sources (dossiers surveillés)",
  "Compte / connexion",
  "Mise à jour",
  "Autre",
] as const;
export type TicketScreen = (typeof TICKET_SCREENS)[number];

export interface TicketShot {
  id: string;
  name: string;
  mimeType: string;
  /** Base64. */
  data: string;
  size: number;
}

/** Where the fitter was when the ticket was begun. */
export interface TicketSubject {
  screen: TicketScreen | "";
  /** The id of a platform file. */
  fileRef: string | null;
  fileLabel: string | null;
}

export interface TicketDraft extends TicketSubject {
  clientId: string;
  /** The sign-in name of the fitter who began it; null when begun signed out, or kept from before drafts named it. */
  writer: string | null;
  type: TicketType;
  title: string;
  description: string;
  severity: Severity;
  attachFile: boolean;
  attachments: TicketShot[];
}

export const newTicketDraft = (subject: Partial<TicketSubject> = {}): TicketDraft => ({
  clientId: crypto.randomUUID(),
  writer: null,
  type: "bug",
  title: "",
  description: "",
  severity: "annoying",
  screen: "",
  fileRef: null,
  fileLabel: null,
  ...subject,
  attachFile: Boolean(subject.fileRef),
  attachments: [],
});

export const isEmptyDraft = ({ title, description, attachments }: TicketDraft): boolean =>
  !title.trim() && !description.trim() && attachments.length === 0;

const isScreen = (screen: string): screen is TicketScreen =>
  (TICKET_SCREENS as readonly string[]).includes(screen);

/**
 * A draft kept by an earlier start. What it holds goes to the ticket service as it stands, so a severity or a
 * screen that the form no longer offers is not kept: the fitter sees the form's own choice before sending.
 */
export function readTicketDraft(stored: unknown): TicketDraft | null {
  const draft = asObject(stored);
  if (typeof draft.clientId !== "string" || !Object.hasOwn(TICKET_TYPES, asText(draft.type))) return null;
  const fresh = newTicketDraft();
  const severity = asText(draft.severity);
  const screen = asText(draft.screen);
  const fileRef = asText(draft.fileRef) || null;
  return {
    ...fresh,
    ...draft,
    title: asText(draft.title),
    description: asText(draft.description),
    writer: asText(draft.writer) || null,
    severity: Object.hasOwn(SEVERITIES, severity) ? (severity as Severity) : fresh.severity,
    screen: isScreen(screen) ? screen : "",
    fileRef,
    fileLabel: asText(draft.fileLabel) || null,
    attachFile: draft.attachFile === true && fileRef !== null,
    attachments: [],
  };
}

/**
 * The drafts of the fitters who share the workstation, one each: a fitter is offered their own, never another's,
 * whose text and file would go out under their name. What was stored as a single draft is read as one of nobody.
 */
export const readTicketDrafts = (stored: unknown): TicketDraft[] =>
  (Array.isArray(stored) ? stored : [stored]).flatMap((each) => readTicketDraft(each) ?? []);

/** Screenshots are never stored. Null when no draft is worth keeping. */
export function storedDraftsText(drafts: readonly TicketDraft[]): string | null {
  const kept = drafts.filter((draft) => !isEmptyDraft(draft)).map((draft) => ({ ...draft, attachments: [] }));
  return kept.length > 0 ? JSON.stringify(kept) : null;
}

/** The draft that `writer` may take up: theirs, else one that names nobody. */
export const draftOf = (drafts: readonly TicketDraft[], writer: string | null): TicketDraft | null =>
  drafts.find((draft) => writer !== null && draft.writer === writer) ??
  drafts.find((draft) => draft.writer === null) ??
  null;

/** The drafts once `writer`'s is replaced by `next`, which becomes theirs; none removes it. */
export function withDraftOf(
  drafts: readonly TicketDraft[],
  writer: string | null,
  next: TicketDraft | null,
): TicketDraft[] {
  const former = draftOf(drafts, writer);
  const others = drafts.filter((draft) => draft !== former);
  return next ? [...others, { ...next, writer }] : others;
}

/** Null when the draft can be sent. */
export function missingText({ title, description }: TicketDraft): string | null {
  const missing = joinPresent([!title.trim() && "le titre", !description.trim() && "la description"], " et ");
  return missing ? `Il manque ${missing}.` : null;
}

export const ticketPayload = (draft: TicketDraft) => ({
  clientId: draft.clientId,
  type: draft.type,
  title: draft.title.trim(),
  description: draft.description.trim(),
  severity: draft.type === "bug" ? draft.severity : null,
  screen: draft.screen,
  fileRef: draft.attachFile ? draft.fileRef : null,
  attachments: draft.attachments.map(({ name, mimeType, data }) => ({ name, mimeType, data })),
});
export type TicketPayload = ReturnType<typeof ticketPayload>;

/** The types in which a screenshot may be sent. */
export const SCREENSHOT_EXTENSIONS: Readonly<Record<string, string>> = {
  "image/png": "png",
  "image/jpeg": "jpg",
  "image/webp": "webp",
};

export function screenshotName(fileName: string, mimeType: string): string {
  const stem = fileName.replace(/\.[^.]*$/, "").replace(/[^\p{L}\p{N} _.-]/gu, "");
  return `${takeChars(stem.trim(), 80) || "capture"}.${SCREENSHOT_EXTENSIONS[mimeType]}`;
}
