import { DATE_PATTERNS, formatDate, parseDate } from "@/domain/dates";
import { type ControlVisit, exchangeDeadline } from "@/domain/scleral";
import { SIDES, type Side } from "@/domain/side";
import { joinPresent } from "@/domain/text";

const longDate = (date: Date) => formatDate(date, DATE_PATTERNS.long);

function guaranteeText(orderedAt: Date): string {
  const deadline = exchangeDeadline(orderedAt);
  return deadline < new Date()
    ? `garantie d'échange terminée le ${longDate(deadline)}`
    : `échange garanti jusqu'au ${longDate(deadline)}`;
}

export const orderedText = (orderedAt: Date): string =>
  `Commandée le ${longDate(orderedAt)} · ${guaranteeText(orderedAt)}`;

/**
 * "Contrôle de la lentille commandée le …", with its guarantee; the eyes one after the other where their lenses
 * were ordered on different days, or where a lens of `worn`, the eyes that wear one, has no date of its own.
 */
export function controlText(
  visit: ControlVisit,
  sourceLabel?: string | null,
  worn: readonly Side[] = [],
): string {
  const source = sourceLabel && `(dossier « ${sourceLabel} »)`;
  const eyes = SIDES.flatMap((side) => {
    const date = parseDate(visit.eyesOrderedAt[side] ?? null);
    return date ? [{ side, date }] : [];
  });
  const days = new Set(eyes.map(({ date }) => longDate(date)));
  const undated = eyes.length > 0 && worn.some((side) => !eyes.some((eye) => eye.side === side));
  if (days.size > 1 || undated) {
    return joinPresent([
      joinPresent(["Contrôle des lentilles commandées", source], " "),
      ...eyes.map(({ side, date }) => `${side} : le ${longDate(date)}, ${guaranteeText(date)}`),
    ]);
  }
  const orderedAt = eyes[0]?.date ?? parseDate(visit.orderedAt);
  const lens = joinPresent(
    ["Contrôle de la lentille commandée", orderedAt && `le ${longDate(orderedAt)}`, source],
    " ",
  );
  return joinPresent([lens, orderedAt && guaranteeText(orderedAt)]);
}
