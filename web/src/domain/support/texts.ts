import { formatDate, parseCacheTime } from "../dates";
import { formatNumber } from "../numbers";

export interface StatusBadge {
  label: string;
  tone: "neutral" | "info" | "warning" | "success";
}

/** A status that the table does not know is shown as it came. */
export const badgeOf = (table: Readonly<Record<string, StatusBadge>>, status: string): StatusBadge =>
  Object.hasOwn(table, status) ? table[status] : { label: status, tone: "neutral" };

/** "12 mars 2025 à 14:05". A text that is no date is shown as it is. */
export const momentText = (time: string | null | undefined): string =>
  formatDate(parseCacheTime(time), "d MMM yyyy 'à' HH:mm") || (time ?? "");

export const isoTime = (time: string | null | undefined): string | null =>
  parseCacheTime(time)?.toISOString() ?? null;

export const MEBIBYTE = 1024 ** 2;

/** "340 Ko", "2,4 Mo", "120 Mo". */
export function sizeText(bytes: number): string {
  if (bytes < MEBIBYTE) return `${Math.max(1, Math.round(bytes / 1024))} Ko`;
  return `${formatNumber(bytes / MEBIBYTE, bytes < 10 * MEBIBYTE ? 1 : 0)} Mo`;
}
