import type { RefractionForm } from "../calculation";
import { asObject, asText } from "../json";
import type { BySide, Side } from "../side";
import { lengthProblem } from "../text";
import type { LensHistoryEntry } from "../visits/files";

export const CARE_PRODUCTS = [
  { member: "deproteinisation", title: "Déprotéinisation", options: ["Tavrelis Clarsol", "Protelis"] },
  {
    member: "solutionEntretien",
    title: "Solution d'entretien",
    options: ["Tavrelis Omnivex", "Tavrelis Perivex"],
  },
  { member: "collyre", title: "Collyre", options: ["Lacrivex", "Hyalvane", "Ocumel"] },
] as const;

/** How long after the last edit a card is saved. */
export const CARD_SAVE_DELAY_MS = 500;

/** What the fitter notes of a wearer on this workstation. Other screens keep more members in the same document. */
export interface WearerCard {
  phone: string;
  email: string;
  practitioner: string;
  refractionOD: RefractionForm;
  refractionOG: RefractionForm;
  deproteinisation: string;
  solutionEntretien: string;
  collyre: string;
  notes: string;
}

/**
 * The longest text of each typed member of a card, in characters: wide enough that no real one is refused,
 * and short enough that the card, written whole after each pause in typing, stays small.
 */
export const CARD_TEXT_LIMITS = {
  // An international number has 15 digits at most; with "+", blanks, dots and an extension it stays within 40.
  phone: 40,
  // A name with its title, speciality and town.
  practitioner: 200,
  // A product's name, typed under "Autre".
  product: 120,
  // Free notes, kept over the years of a wearer's fittings.
  notes: 10_000,
} as const;

/** Why a typed text of the card is refused: it is longer than `limit` characters. Null within it. */
export const cardTextProblem =
  (limit: number) =>
  (text: string): string | null =>
    lengthProblem(text, limit);

/** The longest address that mail carries, in characters. */
const LONGEST_EMAIL = 254;

/**
 * A name, one "@" and a domain of two parts or more, without blanks or the signs that no address holds
 * unquoted (",", ";", "<", "(" and the like), which would also break a mail link.
 */
const EMAIL = /^[^\s@,;:<>()[\]\\"]+@[^\s@,;:<>()[\]\\".]+(?:\.[^\s@,;:<>()[\]\\".]+)+$/u;

/** Why a card's e-mail is no address to write to, or null. An empty one is no address yet, and is taken. */
export function emailProblem(email: string): string | null {
  const address = email.trim();
  if (!address) return null;
  return (
    lengthProblem(address, LONGEST_EMAIL) ??
    (EMAIL.test(address) ? null : "Pas une adresse e-mail (nom@domaine.fr)")
  );
}

/** A "mailto:" link to the card's e-mail, or null when it holds no address. */
export function mailLink(email: string): string | null {
  const address = email.trim();
  if (!address || emailProblem(address)) return null;
  // "?", "#", "%" and "&" may stand in an address, and mean something else in a link.
  return `mailto:${address.split("@").map(encodeURIComponent).join("@")}`;
}

/** One number: digits, each apart from the next by one blank, dot or hyphen at most, an area code in brackets. */
const PHONE_NUMBER = /\+?\(?\d(?:[\s.-]?\(?\d\)?)*/u;
/** No phone number has more digits, country code included. */
const LONGEST_PHONE_DIGITS = 15;

/**
 * The number that a call or a message goes to: the card's first one, reduced to its digits and "+". A card
 * often holds two ("06 11 22 33 44 / 02 40 12 34 56", "mère : …, père : …"), which run together would make a
 * number of nobody's. Empty when the text holds none.
 */
export function phoneNumberOf(phone: string): string {
  const number = PHONE_NUMBER.exec(phone)?.[0].replace(/[^\d+]/g, "") ?? "";
  return number.replace(/\D/g, "").length <= LONGEST_PHONE_DIGITS ? number : "";
}

const fieldText = (value: unknown): string => (typeof value === "number" ? String(value) : asText(value));

function readRefraction(value: unknown): RefractionForm {
  const stored = asObject(value);
  return {
    ...stored,
    sphere: fieldText(stored.sphere),
    cylinder: fieldText(stored.cylinder),
    axis: fieldText(stored.axis),
    addition: fieldText(stored.addition),
    hvid: fieldText(stored.hvid),
  };
}

/** A stored card with every member present. Members that the card does not know stay in it. */
export function readCard(value: unknown): WearerCard {
  const stored = asObject(value);
  return {
    ...stored,
    phone: fieldText(stored.phone),
    email: fieldText(stored.email),
    practitioner: fieldText(stored.practitioner),
    refractionOD: readRefraction(stored.refractionOD),
    refractionOG: readRefraction(stored.refractionOG),
    deproteinisation: fieldText(stored.deproteinisation),
    solutionEntretien: fieldText(stored.solutionEntretien),
    collyre: fieldText(stored.collyre),
    notes: fieldText(stored.notes),
  };
}

interface FileLenses {
  fileId: string;
  createdAt: string | null;
  lenses: Partial<BySide<LensHistoryEntry>>;
}

function sideOf(word: string): Side | null {
  if (/^(od|right|r)$/i.test(word)) return "OD";
  return /^(og|left|l)$/i.test(word) ? "OG" : null;
}

/** A wearer's lenses file by file, in the order in which the files first appear. */
export function lensesByFile(history: readonly LensHistoryEntry[]): FileLenses[] {
  const files = new Map<string, FileLenses>();
  for (const entry of history) {
    const { fileId, createdAt } = entry;
    const file = files.get(fileId) ?? { fileId, createdAt, lenses: {} };
    const side = sideOf(entry.side);
    if (side) file.lenses[side] = entry;
    files.set(fileId, file);
  }
  return [...files.values()];
}
