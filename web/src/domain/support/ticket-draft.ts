import { asObject, asText } from "../json";
import { joinPresent, takeChars } from "../text";
import { type Severity, TICKET_TYPES, type TicketType } from "./ticket";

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
  type: TicketType;
  title: string;
  description: string;
  severity: Severity;
  attachFile: boolean;
  attachments: TicketShot[];
}

export const newTicketDraft = (subject: Partial<TicketSubject> = {}): TicketDraft => ({
  clientId: crypto.randomUUID(),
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

/** Screenshots are never stored. Null for a draft that is not worth keeping. */
export const storedDraftText = (draft: TicketDraft | null): string | null =>
  draft && !isEmptyDraft(draft) ? JSON.stringify({ ...draft, attachments: [] }) : null;

export function readTicketDraft(stored: unknown): TicketDraft | null {
  const draft = asObject(stored);
  if (typeof draft.clientId !== "string" || !Object.hasOwn(TICKET_TYPES, asText(draft.type))) return null;
  const texts = { title: asText(draft.title), description: asText(draft.description) };
  return { ...newTicketDraft(), ...draft, ...texts, attachments: [] };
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
