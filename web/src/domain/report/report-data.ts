import type { Day } from "../dates";
import type { ControlEntries } from "../follow-up";
import { asObject, asText, isObject, type JsonObject } from "../json";
import { type BySide, bySide } from "../side";
import { joinPresent } from "../text";
import type { Points, Topography } from "../topography";
import { acuityOf, type EyeRecord, eyeOf, type LocalKind } from "../visits";
import type { Wearer } from "../wearers/wearer";

export type ReportKind = "adaptation" | "control" | "renewal";

/** `kind` is undefined for a platform file. */
export function reportKindOf(kind: LocalKind | null | undefined): ReportKind {
  if (kind === "renewal") return "renewal";
  return kind === null || kind === "control" || kind === "optimisation" ? "control" : "adaptation";
}

export interface Letterhead {
  name: string;
  address: string;
  zipCode: string;
  city: string;
  phone: string;
  email: string;
}

export interface ReportRecipient {
  lastName: string;
  firstName: string;
  address: string;
  zipCode: string;
  city: string;
}

export interface Acuity {
  far: string;
  near: string;
}

export type Acuities = BySide<Acuity> & { binocular: Acuity };

/**
 * The longest texts of the letter, in characters: a line of an address block or the signature (an A4 line
 * holds about 90), an acuity ("10/10 faible"), and the comments, a page at most.
 */
export const REPORT_TEXT_LIMITS = { line: 200, acuity: 60, comments: 4000 } as const;

export type ReportImage = { kind: "photo"; src: string; label: string } | { kind: "sim"; points?: Points };

/** All that a report is drawn from. */
export interface ReportData {
  kind: ReportKind;
  motif?: string | null;
  wearer: Wearer;
  fileDate?: string | null;
  date: Day;
  letterhead: Letterhead;
  recipient: ReportRecipient;
  eyes: readonly EyeRecord[];
  acuity: Acuities;
  exam: boolean;
  control: ControlEntries | null;
  topos: Partial<BySide<Topography | null>> | null;
  images: BySide<ReportImage | null>;
  comments: string;
  signature: string;
}

const readTexts = <Key extends string>(source: unknown, keys: readonly Key[]) =>
  Object.fromEntries(keys.map((key) => [key, asText(asObject(source)[key])])) as Record<Key, string>;

/** From what was stored, or from a platform account. */
export const readLetterhead = (source: unknown): Letterhead =>
  readTexts(source, ["name", "address", "zipCode", "city", "phone", "email"]);

/** The letterhead the report opens with, and the account it is written for. */
export interface LetterheadChoice {
  letterhead: Letterhead;
  account: string;
}

/**
 * The letterhead last typed when it was typed for one of the accounts signed in (one stored before it named
 * its account is taken as it is); else the coordinates of the first account. A workstation may serve more
 * than one shop: another shop's letterhead is never proposed.
 */
export function storedLetterhead(stored: unknown, accounts: readonly { number: string }[]): LetterheadChoice {
  const numbers = accounts.map(({ number }) => number);
  const typedFor = isObject(stored) && "account" in stored ? asText(stored.account) : null;
  const usable =
    isObject(stored) && (typedFor === null || (numbers.length > 0 ? numbers : [""]).includes(typedFor));
  return {
    letterhead: readLetterhead(usable ? stored : accounts[0]),
    account: (usable && typedFor) || (numbers[0] ?? ""),
  };
}

export const readRecipient = (source: unknown): ReportRecipient =>
  readTexts(source, ["lastName", "firstName", "address", "zipCode", "city"]);

/** The title that the card's "Dr…" asks for, which the letter writes itself as "Docteur". */
const DOCTOR_TITLE = /^\s*(?:docteur\s+|dr\.\s*|dr\s+)/iu;

/** The recipient of the last report, else the wearer's practitioner. Null when the card names nobody. */
export function recipientOfCard({ reportRecipient, practitioner }: JsonObject): ReportRecipient | null {
  if (isObject(reportRecipient)) return readRecipient(reportRecipient);
  const name = asText(practitioner).replace(DOCTOR_TITLE, "").trim();
  return name ? readRecipient({ lastName: name }) : null;
}

export function recipientOfPrescriber(prescriber: JsonObject): ReportRecipient {
  const text = (key: string) => String(prescriber[key] ?? "").trim();
  const street = joinPresent([text("streetNumber"), text("streetName")], " ");
  return {
    lastName: text("lastName"),
    firstName: text("firstName"),
    address: joinPresent([street, text("building"), text("complementaryInfo")], ", "),
    zipCode: text("zipCode"),
    city: text("locality"),
  };
}

export function initialAcuities(eyes: readonly EyeRecord[]): Acuities {
  const acuity = (far: unknown, near: unknown) => ({ far: acuityOf(far), near: acuityOf(near) });
  const eye = bySide((side) => eyeOf(eyes, side));
  const both = bySide((side) => acuity(eye[side]?.binocularDistantVision, eye[side]?.binocularNearVision));
  return {
    ...bySide((side) => acuity(eye[side]?.distantVision, eye[side]?.nearVision)),
    binocular: both.OD.far || both.OD.near ? both.OD : both.OG,
  };
}

/** The closing remarks, with the care products of the wearer's card. */
export function defaultComments(card: JsonObject): string {
  const product = (key: string) => asText(card[key]).trim();
  const daily = joinPresent([product("solutionEntretien"), product("collyre")], " + ");
  const weekly = product("deproteinisation") && `${product("deproteinisation")} une fois par semaine`;
  const care = joinPresent([daily, weekly], ", avec ");
  return joinPresent(
    [
      "Les cornées sont saines et les lentilles sont confortables.",
      care && `L'entretien préconisé est : ${care}.`,
      "Le renouvellement annuel est préconisé.",
    ],
    "\n",
  );
}
