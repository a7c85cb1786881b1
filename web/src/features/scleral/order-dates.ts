import { DATE_PATTERNS, formatDate, parseDate } from "@/domain/dates";
import { type ControlVisit, exchangeDeadline } from "@/domain/scleral";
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

export function controlText(visit: ControlVisit, sourceLabel?: string | null): string {
  const orderedAt = parseDate(visit.orderedAt);
  const lens = joinPresent(
    [
      "Contrôle de la lentille commandée",
      orderedAt && `le ${longDate(orderedAt)}`,
      sourceLabel && `(dossier « ${sourceLabel} »)`,
    ],
    " ",
  );
  return joinPresent([lens, orderedAt && guaranteeText(orderedAt)]);
}
