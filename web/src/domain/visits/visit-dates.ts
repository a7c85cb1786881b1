import { addMonths, differenceInCalendarDays, differenceInCalendarMonths, setHours } from "date-fns";
import { type Day, dayOf, formatDate, parseDate } from "../dates";
import { countLabel, joinPresent } from "../text";
import type { Visit } from "./tree";

export const FITTING_DAY = "jour de la pose";

/** "12 jours", "1 mois et 5 jours", "2 ans et 3 mois". Null without both dates, or before the fitting. */
export function wearDuration(
  fittedOn: Day | null | undefined,
  at: Date | string | null | undefined,
): string | null {
  const start = parseDate(fittedOn);
  const end = at instanceof Date ? at : parseDate(at);
  if (!start || !end) return null;

  const days = differenceInCalendarDays(end, start);
  if (days < 0) return null;
  if (days === 0) return FITTING_DAY;
  if (days < 31) return countLabel(days, "jour");

  const months = differenceInCalendarMonths(end, start) - (end.getDate() < start.getDate() ? 1 : 0);
  if (months >= 12) {
    return joinPresent(
      [countLabel(Math.floor(months / 12), "an"), months % 12 > 0 && `${months % 12} mois`],
      " et ",
    );
  }
  const rest = differenceInCalendarDays(end, addMonths(start, months));
  return joinPresent([`${months} mois`, rest > 0 && countLabel(rest, "jour")], " et ");
}

/** The nights from the first fitting to a visit: 1 for lenses worn since the day before. Null without both. */
export function nightsSince(fittedOn: Day | null | undefined, at: string | null | undefined): number | null {
  const [start, end] = [parseDate(fittedOn), parseDate(at)];
  return start && end ? Math.max(0, differenceInCalendarDays(end, start)) : null;
}

/** "12 jours de port", or "jour de la pose". */
export function wearText(
  fittedOn: Day | null | undefined,
  at: Date | string | null | undefined,
): string | null {
  const duration = wearDuration(fittedOn, at);
  return duration && duration !== FITTING_DAY ? `${duration} de port` : duration;
}

/** The `createdAt` of a visit on a chosen day: now for today, else that day's noon. */
export function instantOfDay(day: Day, now = new Date()): string {
  const date = parseDate(day);
  return (date && day !== dayOf(now) ? setHours(date, 12) : now).toISOString();
}

/** The local day of a stored date. Empty when it cannot be read. */
export const dayOfText = (date: string | null | undefined): Day => formatDate(date, "yyyy-MM-dd");

/** The latest of these dates that is not after today. */
export function latestPastDay(
  dates: readonly (string | null | undefined)[],
  now = new Date(),
): Day | undefined {
  const days = dates.map(dayOfText).filter((day) => day && day <= dayOf(now));
  return days.sort().at(-1);
}

/** By visit id: "3 mars", with the time of day when several of these visits share the day. */
export function visitDateTexts(visits: readonly Visit[]): Map<string, string> {
  const days = visits.map(({ createdAt }) => dayOfText(createdAt));
  return new Map(
    visits.map(({ id, createdAt }, place) => {
      const shared = days.indexOf(days[place]) !== days.lastIndexOf(days[place]);
      return [id, formatDate(createdAt, shared ? "d MMM HH:mm" : "d MMM")];
    }),
  );
}

/** A real day, today at the latest. */
export const isPastDay = (day: Day, now = new Date()): boolean =>
  /^\d{4}-\d\d-\d\d$/.test(day) && parseDate(day) !== null && day <= dayOf(now);

/** The earliest day that a visit or a first fitting is dated: that of the earliest birth date taken. */
export const EARLIEST_VISIT_DAY = "1900-01-01";

/**
 * Why a day typed for a visit ("du contrôle") or a first fitting ("de pose") is refused: a real day from
 * 1900, and from the wearer's birth when it is known, to today is taken. Null when it is taken, or when
 * nothing is typed.
 */
export function visitDayProblem(
  day: Day,
  of: "du contrôle" | "de pose",
  bornOn?: Day | null,
  now = new Date(),
): string | null {
  if (day === "") return null;
  if (!isPastDay(day, now)) return `La date ${of} ne peut pas être après aujourd'hui.`;
  if (day < EARLIEST_VISIT_DAY) return `La date ${of} ne peut pas être avant 1900.`;
  // Days compare as texts, "YYYY-MM-DD". A birth date still to come is the record's mistake, and is no bound.
  return bornOn && bornOn <= dayOf(now) && day < bornOn
    ? `La date ${of} ne peut pas être avant la naissance du porteur (${formatDate(bornOn)}).`
    : null;
}

/**
 * A visit's stored date, or the empty one when its dialog would refuse the day (a year typed short, a day to
 * come, no day of the calendar, a day before the birth of its wearer, born on `bornOn`), as an earlier version
 * or a hand edit may have stored it: that visit is undated.
 */
export function storedVisitDate(createdAt: string, bornOn: Day | null = null, now = new Date()): string {
  const day = dayOfText(createdAt);
  return day !== "" && !visitDayProblem(day, "du contrôle", bornOn, now) ? createdAt : "";
}
