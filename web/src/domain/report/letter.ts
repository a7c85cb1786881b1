import { DATE_PATTERNS, formatDate } from "../dates";
import { readControlEntry } from "../follow-up";
import { type BySide, bySide, SIDES } from "../side";
import { joinPresent } from "../text";
import { type EyeRecord, eyeOf } from "../visits";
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

export function placeAndDate({ letterhead, date }: ReportData): string {
  const [city, day] = [letterhead.city.trim(), longDate(date)];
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
  const birth = wearer.birthDate && `(né(e) le ${birthDateText(wearer.birthDate)})`;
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
