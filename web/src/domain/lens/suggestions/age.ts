import { dayOf } from "../../dates";
import { ageInYears } from "../../wearers/wearer";
import { OrvaneError } from "../engine/orvane-error";

/** The age that the trees assume without a birth date. */
const DEFAULT_AGE = 50;

const CHILD_UNDER = 17;

const ISO_DAY = /^\d{4}-\d\d-\d\d/;

/** The trees take today on UTC's calendar, as the platform does. */
const treeAge = (birthDate: string, today: Date) => ageInYears(birthDate, today, { utc: true });

/**
 * The age for a birth date that starts with "YYYY-MM-DD". Throws for any other text, and for a day the
 * calendar does not have or that gives no living person's age: the wearer card shows no age for it either.
 */
export function wearerAge(birthDate: string | null | undefined, today = new Date()): number {
  if (!birthDate) return DEFAULT_AGE;
  const age = treeAge(birthDate, today);
  if (age === null)
    throw new OrvaneError(`Date de naissance illisible : « ${birthDate} » (attendu AAAA-MM-JJ).`);
  return age;
}

/** As `wearerAge`, but takes any text that reads as a date. */
export function lenientWearerAge(birthDate: string | null | undefined, today = new Date()): number {
  if (!birthDate || ISO_DAY.test(birthDate)) return wearerAge(birthDate, today);
  const born = new Date(birthDate);
  if (Number.isNaN(born.getTime())) throw new OrvaneError(`Date de naissance illisible : ${birthDate}`);
  return wearerAge(dayOf(born), today);
}

/** Under 17. A missing or unreadable birth date counts as an adult's. */
export const isChild = (birthDate: string | null | undefined, today = new Date()): boolean =>
  (treeAge(birthDate ?? "", today) ?? CHILD_UNDER) < CHILD_UNDER;
