import { DATE_PATTERNS, type Day, dayOfParts, formatDate, parseCacheTime } from "../dates";
import type { Side } from "../side";
import { countLabel, joinPresent, lengthProblem } from "../text";

export interface Wearer {
  id: string;
  firstName: string;
  lastName: string;
  birthDate?: string | null;
}

/** A wearer as the cache's search finds them. */
export interface WearerSearchRow extends Wearer {
  lastUpdate?: string | null;
  /** Known only to the maker's staff. */
  ownerName?: string | null;
  lastActivity?: string | null;
}

/** The lens that a wearer wears on one eye, as noted on this workstation. */
export interface CurrentLensRecord {
  wearerId: string;
  side: Side;
  model: string | null;
  type: string | null;
  material: string | null;
  color: string | null;
  params: unknown;
  fileId: string | null;
}

export type WornLenses = Partial<Record<Side, CurrentLensRecord>>;

/** The one lens that stands for a wearer. */
export const mainLens = (lenses: WornLenses | undefined) => lenses?.OD ?? lenses?.OG;

export const wearerName = ({ lastName, firstName }: Pick<Wearer, "lastName" | "firstName">): string =>
  joinPresent([lastName, firstName], " ").trim();

/** The first name first, as a sentence names the wearer: "Léa Béranger". */
export const spokenName = ({ lastName, firstName }: Pick<Wearer, "lastName" | "firstName">): string =>
  joinPresent([firstName, lastName], " ").trim();

/** The detail of a toast read over another wearer's page than that of `name`: it says first whom it is about. */
export const detailNaming = (name: string, detail?: string): string =>
  joinPresent([`Porteur : ${name}`, detail], "\n");

/**
 * The detail of a toast about `wearer`, read over the page of the wearer `shownId` (none when no wearer is
 * shown): unless it is theirs, it says first whom it is about.
 */
export const detailAbout = (
  wearer: Pick<Wearer, "id" | "lastName" | "firstName">,
  shownId: string | undefined,
  detail?: string,
): string | undefined => (wearer.id === shownId ? detail : detailNaming(wearerName(wearer), detail));

const LEADING_DAY = /^(\d{4})-(\d\d)-(\d\d)/;

/** Year, month and day of a text that begins with a day the calendar has; null for 2015-13-45. */
function leadingDay(text: string | null | undefined): [number, number, number] | null {
  const [year, month, day] = text?.match(LEADING_DAY)?.slice(1).map(Number) ?? [];
  return year !== undefined && dayOfParts(day, month, year) !== null ? [year, month, day] : null;
}

/** The day a birth date begins with, "YYYY-MM-DD", or null when it begins with no day the calendar has. */
export const birthDayOf = (birthDate: string | null | undefined): Day | null =>
  leadingDay(birthDate) && (birthDate?.slice(0, 10) ?? null);

/**
 * "31/01/2015". A text that does not begin with a day is shown as it is; one that begins with a day the
 * calendar does not have (2015-13-45) is no birth date, and shows nothing.
 */
export function birthDateText(birthDate: string | null | undefined): string {
  if (!birthDate || !LEADING_DAY.test(birthDate)) return birthDate ?? "";
  return (
    leadingDay(birthDate)
      ?.map((part) => String(part).padStart(2, "0"))
      .reverse()
      .join("/") ?? ""
  );
}

/**
 * Null when the date cannot be read or cannot be a living person's. Today is taken on the local
 * calendar, or on UTC's when `utc` is set.
 */
export function ageInYears(
  birthDate: string | null | undefined,
  today = new Date(),
  { utc = false }: { utc?: boolean } = {},
): number | null {
  const born = leadingDay(birthDate);
  if (!born) return null;
  const [year, month, day] = born;
  const [thisYear, thisMonth, thisDay] = utc
    ? [today.getUTCFullYear(), today.getUTCMonth() + 1, today.getUTCDate()]
    : [today.getFullYear(), today.getMonth() + 1, today.getDate()];
  const birthdayToCome = thisMonth * 100 + thisDay < month * 100 + day;
  const age = thisYear - year - (birthdayToCome ? 1 : 0);
  return age >= 0 && age <= 120 ? age : null;
}

/** "11 ans", or nothing. */
export function ageText(birthDate: string | null | undefined, today = new Date()): string {
  const age = ageInYears(birthDate, today);
  return age === null ? "" : countLabel(age, "an");
}

export const birthAndAge = (birthDate: string | null | undefined, separator = " · "): string =>
  joinPresent([birthDateText(birthDate), ageText(birthDate)], separator);

/**
 * "Dernière activité le 1 janvier 2026", or nothing. A time without a zone written "YYYY-MM-DD HH:MM:SS" is
 * the cache's, which is UTC, as the phone reads it.
 */
export function activityText({ lastActivity }: Pick<WearerSearchRow, "lastActivity">): string {
  const date = formatDate(parseCacheTime(lastActivity), DATE_PATTERNS.long);
  return date && `Dernière activité le ${date}`;
}

/** How long ago a wearer was put aside; both times in milliseconds. Empty under a minute. */
export function elapsed_since(parkedAt: number | null | undefined, now: number): string {
  const minutes = parkedAt ? Math.floor((now - parkedAt) / 60_000) : 0;
  const hours = Math.floor(minutes / 60);
  if (minutes < 1) return "";
  if (hours < 1) return `${minutes} min`;
  if (hours < 6) return `${hours} h ${String(minutes % 60).padStart(2, "0")}`;
  return hours < 48 ? `${hours} h` : `${Math.floor(hours / 24)} j`;
}

/** Longer than any name it could find a wearer by: a part of a name finds them as well. In characters. */
export const LONGEST_SEARCH = 100;

/** Why a search text is not searched, or null. */
export function searchProblem(text: string): string | null {
  const problem = lengthProblem(text.trim(), LONGEST_SEARCH);
  return problem && `Recherche trop longue (${problem})`;
}
