import { DATE_PATTERNS, formatDate, parseCacheTime } from "@/domain/dates";
import { formatNumber } from "@/domain/numbers";
import { countLabel } from "@/domain/text";
import type { EyeRecord } from "@/domain/visits";

const DAY_MS = 86_400_000;

/** "hier", "il y a 3 mois". Empty without a date. */
export function relativeDate(text: string | null | undefined, now = Date.now()): string {
  const date = parseCacheTime(text);
  if (!date) return "";
  const days = Math.round((now - date.getTime()) / DAY_MS);
  if (days <= 0) return "aujourd'hui";
  if (days === 1) return "hier";
  if (days < 30) return `il y a ${days} jours`;
  const months = Math.round(days / 30.4);
  return `il y a ${months < 12 ? `${months} mois` : countLabel(Math.round(months / 12), "an")}`;
}

export const fullDate = (date: string | null | undefined): string => formatDate(date, DATE_PATTERNS.short);

export const shortDate = (date: string | null | undefined): string => formatDate(date, "d MMM");

/** By its rank among the wearer's files. */
export const fileName = (index: number): string => (index === 0 ? "Adaptation" : `Suivi ${index}`);

/** "K 7,80 / 7,68 @ 5°". Empty without a flat K. */
export function keratometryText({ kFlat, kSteep, keratometryAxis }: EyeRecord): string {
  if (kFlat == null) return "";
  const axis = keratometryAxis == null ? "" : ` @ ${Math.round(keratometryAxis)}°`;
  return `K ${formatNumber(kFlat)} / ${formatNumber(kSteep ?? kFlat)}${axis}`;
}
