import { format, isValid, parseISO } from "date-fns";
import { fr } from "date-fns/locale/fr";

/** A day of the local calendar, "YYYY-MM-DD". */
export type Day = string;

export const dayOf = (date: Date): Day => format(date, "yyyy-MM-dd");

/** The day that a day, a month and a year name, or null when the calendar has no such day (32/13). */
export function dayOfParts(day: number, month: number, year: number): Day | null {
  const date = new Date(year, month - 1, day);
  date.setFullYear(year);
  const real = date.getFullYear() === year && date.getMonth() === month - 1 && date.getDate() === day;
  return real ? dayOf(date) : null;
}

/** An ISO date or time. A bare day, or a time without a zone, is local. Null when it is no real date. */
export function parseDate(text: string | null | undefined): Date | null {
  if (!text) return null;
  const date = parseISO(text);
  return isValid(date) ? date : null;
}

/** A time written by the cache, "YYYY-MM-DD HH:MM:SS", which is UTC. Other texts read as in `parseDate`. */
export const parseCacheTime = (text: string | null | undefined): Date | null =>
  parseDate(text?.replace(/^(\d{4}-\d\d-\d\d) (\d\d:\d\d:\d\d)$/, "$1T$2Z"));

export const DATE_PATTERNS = {
  numeric: "dd/MM/yyyy",
  short: "d MMM yyyy",
  long: "d MMMM yyyy",
  time: "HH:mm",
} as const;

/** A date in French, by a date-fns pattern. Empty when there is no date. */
export function formatDate(
  value: Date | string | null | undefined,
  pattern: string = DATE_PATTERNS.numeric,
): string {
  const date = value instanceof Date ? value : parseDate(value);
  return date && isValid(date) ? format(date, pattern, { locale: fr }) : "";
}
