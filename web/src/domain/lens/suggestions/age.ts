import { OrvaneError } from "../engine/orvane-error";

/** The age that the trees assume without a birth date. */
const DEFAULT_AGE = 50;

const CHILD_UNDER = 17;

const ISO_DAY = /^(\d{4})-(\d\d)-(\d\d)/;

/** Whole years. Today is taken in UTC, as the platform takes it. */
function yearsSince(year: number, month: number, day: number, today: Date): number {
  const beforeBirthday = (today.getUTCMonth() + 1 - month || today.getUTCDate() - day) < 0;
  return today.getUTCFullYear() - year - (beforeBirthday ? 1 : 0);
}

/** The age for a birth date that starts with "YYYY-MM-DD". Throws for any other text. */
export function wearerAge(birthDate: string | null | undefined, today = new Date()): number {
  if (!birthDate) return DEFAULT_AGE;
  const [, year, month, day] = ISO_DAY.exec(birthDate) ?? [];
  if (!year) throw new OrvaneError(`Date de naissance illisible : « ${birthDate} » (attendu AAAA-MM-JJ).`);
  return yearsSince(Number(year), Number(month), Number(day), today);
}

/** As `wearerAge`, but takes any text that reads as a date. */
export function lenientWearerAge(birthDate: string | null | undefined, today = new Date()): number {
  if (!birthDate || ISO_DAY.test(birthDate)) return wearerAge(birthDate, today);
  const born = new Date(birthDate);
  if (Number.isNaN(born.getTime())) throw new OrvaneError(`Date de naissance illisible : ${birthDate}`);
  return yearsSince(born.getFullYear(), born.getMonth() + 1, born.getDate(), today);
}

/** Under 17. A missing or unreadable birth date counts as an adult's. */
export const isChild = (birthDate: string | null | undefined, today = new Date()): boolean =>
  ISO_DAY.test(birthDate ?? "") && wearerAge(birthDate, today) < CHILD_UNDER;
