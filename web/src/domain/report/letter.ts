import { addMonths } from "date-fns";
import { DATE_PATTERNS, type Day, dayOf, formatDate } from "../dates";
import { readControlEntry } from "../follow-up";
import { type BySide, bySide, SIDES } from "../side";
import { joinPresent } from "../text";
import { EARLIEST_VISIT_DAY, type EyeRecord, eyeOf } from "../visits";
import { birthDateText, type Wearer } from "../wearers/wearer";
import {
  controlComment,
  diametersText,
  hasOverRefraction,
  keratometryText,
  overRefractionText,
  refractionText,
  slitLampSentence,
} from "./exam-texts";
import type { Acuity, ReportData, ReportKind } from "./report-data";

export const REPORT_KINDS: Readonly<Record<ReportKind, { title: string; subject: string }>> = {
  adaptation: { title: "Compte rendu d'adaptation", subject: "dossier du" },
  control: { title: "Compte rendu de contrôle", subject: "contrôle du" },
  renewal: { title: "Compte rendu de renouvellement", subject: "renouvellement du" },
};

const words = (...parts: (string | null | undefined)[]) =>
  joinPresent(
    parts.map((part) => part?.trim()),
    " ",
  );

export const longDate = (date: string | null | undefined): string => formatDate(date, DATE_PATTERNS.long);

export const letterName = ({ firstName, lastName }: Pick<Wearer, "firstName" | "lastName">): string =>
  words(firstName, lastName);

export const senderLines = ({ letterhead: { address, zipCode, city, phone, email } }: ReportData): string[] =>
  [address, words(zipCode, city), phone && `Tél. ${phone}`, email].filter(Boolean);

export function recipientLines({ recipient }: ReportData): string[] {
  const name = letterName(recipient);
  return [name && `Docteur ${name}`, recipient.address, words(recipient.zipCode, recipient.city)].filter(
    Boolean,
  );
}

/** The latest day a report is dated: it tells of a visit made, and may be posted some days after it is written. */
export const latestReportDay = (now = new Date()): Day => dayOf(addMonths(now, 1));

/** Why the day typed as the report's date is refused: from 1900 to a month from today. Null when it is taken. */
export function reportDayProblem(day: Day, now = new Date()): string | null {
  if (day === "") return null;
  const year = /^(\d+)-\d\d-\d\d$/.exec(day)?.[1];
  if (year === undefined) return "Date incomplète";
  // A year of five digits sorts before "2025" as a text.
  if (year.length > 4 || day > latestReportDay(now))
    return "La date du compte rendu ne peut pas être plus d'un mois après aujourd'hui.";
  return day < EARLIEST_VISIT_DAY ? "La date du compte rendu ne peut pas être avant 1900." : null;
}

/** A refused date is left out of the letter. */
export function placeAndDate({ letterhead, date }: ReportData, now = new Date()): string {
  const [city, day] = [letterhead.city.trim(), reportDayProblem(date, now) ? "" : longDate(date)];
  if (!day) return city;
  return city ? `${city}, le ${day}` : `Le ${day}`;
}

export function subjectText({ kind, fileDate, motif }: ReportData): string {
  const { title, subject } = REPORT_KINDS[kind];
  const day = longDate(fileDate);
  return joinPresent([
    words(title, "en lentilles de contact", day && `(${subject} ${day})`),
    kind === "control" && motif && `motif : ${motif}`,
  ]);
}

export function openingText({ kind, wearer }: ReportData): string {
  const report = REPORT_KINDS[kind].title.replace("Compte rendu", "le compte rendu");
  const born = birthDateText(wearer.birthDate);
  const birth = born && `(né(e) le ${born})`;
  return `Veuillez trouver ci-dessous ${report} de ${words(letterName(wearer), birth)}.`;
}

export const acuityText = ({ far, near }: Acuity): string =>
  joinPresent([far.trim() && `VL ${far.trim()}`, near.trim() && `VP ${near.trim()}`]);

/** A row of the report's table. A cell may be empty. */
interface ReportRow {
  label: string;
  cells: BySide<string>;
}

const ifFilled = (row: ReportRow): ReportRow[] => (row.cells.OD || row.cells.OG ? [row] : []);

export const acuityRows = ({ acuity }: ReportData): ReportRow[] =>
  ifFilled({ label: "Acuité", cells: bySide((side) => acuityText(acuity[side])) });

export function examRows({ exam, eyes }: ReportData): ReportRow[] {
  if (!exam) return [];
  const row = (label: string, textOf: (eye: EyeRecord) => string) => ({
    label,
    cells: bySide((side) => textOf(eyeOf(eyes, side) ?? { side })),
  });
  return [
    row("Réfraction", refractionText),
    row("Kératométrie", keratometryText),
    ...ifFilled(row("Diamètres", diametersText)),
  ];
}

export function controlRows({ control }: ReportData): ReportRow[] {
  if (!control) return [];
  const entries = bySide((side) => readControlEntry(control[side]));
  const overRefraction = {
    label: "Sur-réfraction",
    cells: bySide((side) => overRefractionText(entries[side].overRef)),
  };
  return [
    ...(SIDES.some((side) => hasOverRefraction(entries[side].overRef)) ? [overRefraction] : []),
    { label: "Lampe à fente", cells: bySide((side) => slitLampSentence(entries[side].slitLamp)) },
    ...ifFilled({ label: "Remarque", cells: bySide((side) => controlComment(entries[side])) }),
  ];
}
