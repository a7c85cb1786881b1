import {
  type MeasuresDraft,
  parse_refraction_inputs,
  REFRACTION_FORM_BOUNDS,
  type RefractionForm,
  refractionNumbers,
} from "../calculation";
import { type Day, dayOf, dayOfParts } from "../dates";
import {
  BLANK_KERATOMETRY,
  BLANK_REFRACTION,
  hasKeratometry,
  keratometryOf,
  keratometrySubset,
} from "../lens";
import { formatNumber } from "../numbers";
import { bySide, SIDES, type Side } from "../side";
import type { ExamPick, NamedPerson, Patient } from "../topography";
import { withMinusCylinder } from "./calculation-file";

export interface AccountSummary {
  href: string;
  number: string;
  name: string | null;
}

/** The "Nouveau porteur" form, as typed. */
export interface WearerCreationDraft extends MeasuresDraft {
  origin: "topos" | "wearers";
  lastName: string;
  firstName: string;
  birthDay: string;
  birthMonth: string;
  birthYear: string;
  /** The client account, which the maker's staff must choose. */
  account?: AccountSummary;
}

/** What follows the creation: a free entry or a calculation. Without one, nothing. */
export type CreationMode = "manual" | "calc";

export const refractionFormAt = (draft: MeasuresDraft, side: Side): RefractionForm =>
  side === "OD" ? draft.od : draft.og;

export function blankWearerDraft({ lastName, firstName, birthDate }: NamedPerson = {}): WearerCreationDraft {
  const [birthYear = "", birthMonth = "", birthDay = ""] = birthDate?.slice(0, 10).split("-") ?? [];
  return {
    origin: "wearers",
    selectedTopos: [],
    lastName: lastName ?? "",
    firstName: firstName ?? "",
    ...{ birthDay, birthMonth, birthYear },
    od: BLANK_REFRACTION,
    og: BLANK_REFRACTION,
    kerato: bySide(() => BLANK_KERATOMETRY),
  };
}

function namesOf(patient: Patient, picks: readonly ExamPick[]): NamedPerson {
  const named = picks
    .map(({ group }) => group.patient_info)
    .find((info) => info?.last_name || info?.first_name);
  if (named) return { lastName: named.last_name, firstName: named.first_name };
  const [lastName, ...rest] = patient.key.startsWith("__") ? [] : patient.displayName.split(" ");
  return { lastName, firstName: rest.join(" ") };
}

export const wearerDraftOfPicks = (patient: Patient, picks: ExamPick[]): WearerCreationDraft => ({
  ...blankWearerDraft({ ...namesOf(patient, picks), birthDate: patient.birthDate }),
  origin: "topos",
  selectedTopos: picks,
});

/** "jean-pierre" gives "Jean-Pierre". A name that holds a capital was typed as it is meant. */
export const capitaliseName = (name: string): string =>
  name === name.toLocaleLowerCase("fr")
    ? name.replace(/(^|[\s'’-])\p{L}/gu, (start) => start.toLocaleUpperCase("fr"))
    : name;

export const hasNames = ({ lastName, firstName }: WearerCreationDraft): boolean =>
  lastName.trim() !== "" && firstName.trim() !== "";

/** What the platform takes of a name, in bytes of UTF-8: an accented letter takes two. */
const LONGEST_NAME_BYTES = 100;

/**
 * Why the creation would refuse this name, as it will be sent. Null when it takes it; an empty name is for
 * the buttons to tell.
 */
export function nameProblem(typed: string, label: "Nom" | "Prénom"): string | null {
  const name = capitaliseName(typed.trim());
  if (new TextEncoder().encode(name).length > LONGEST_NAME_BYTES)
    return `${label} trop long : ${LONGEST_NAME_BYTES} caractères au plus, une lettre accentuée en compte deux`;
  return /[<>\0]/.test(name) ? `${label} : les signes < et > ne sont pas acceptés` : null;
}

const EARLIEST_BIRTH_YEAR = 1900;

export const INCOMPLETE_BIRTH_DATE = "Date de naissance incomplète (JJ MM AAAA)";

type BirthParts = Pick<WearerCreationDraft, "birthDay" | "birthMonth" | "birthYear">;

type BirthDate = { day: Day; problem: null } | { day: null; problem: string | null };

const BIRTH_PARTS = [
  ["birthDay", 2],
  ["birthMonth", 2],
  ["birthYear", 4],
] as const;

/**
 * What a text pasted into one part of the birth date gives the three, or null when that part takes it as it
 * is. A whole date ("05/03/1980", "5.3.1980", "1980-03-05", or "5/3/80", whose year is then incomplete) fills
 * all three; a run of digits longer than its part goes on into the parts after it, as typing would.
 */
export function pastedBirthParts(text: string, part: number, parts: BirthParts): BirthParts | null {
  const groups = text.match(/\d+/g) ?? [];
  if (groups.length === 3) {
    const [first, month, last] = groups;
    const [day, year] = first.length === 4 ? [last, first] : [first, last];
    if (day.length <= 2 && month.length <= 2 && year.length <= 4)
      return { birthDay: day, birthMonth: month, birthYear: year };
  }
  let digits = groups.join("");
  if (digits.length <= BIRTH_PARTS[part][1]) return null;
  const filled = { ...parts };
  for (const [key, length] of BIRTH_PARTS.slice(part)) {
    if (digits === "") break;
    filled[key] = digits.slice(0, length);
    digits = digits.slice(length);
  }
  // Digits beyond the year stay on it, which then is no year.
  if (digits !== "") filled.birthYear += digits;
  return filled;
}

/** The birth date typed, or why it cannot be one. Nothing typed is no date and no problem. */
export function birthDateOf(
  { birthDay, birthMonth, birthYear }: BirthParts,
  today: Date = new Date(),
): BirthDate {
  if (birthDay === "" && birthMonth === "" && birthYear === "") return { day: null, problem: null };
  if (birthDay === "" || birthMonth === "" || birthYear.length < 4)
    return { day: null, problem: INCOMPLETE_BIRTH_DATE };
  const typed = `${birthDay.padStart(2, "0")}/${birthMonth.padStart(2, "0")}/${birthYear}`;
  const year = Number(birthYear);
  const day = dayOfParts(Number(birthDay), Number(birthMonth), year);
  if (day === null || year < EARLIEST_BIRTH_YEAR || birthYear.length > 4)
    return { day: null, problem: `Date de naissance impossible : ${typed}` };
  // Days compare as texts, "YYYY-MM-DD".
  if (day > dayOf(today)) return { day: null, problem: `Date de naissance à venir : ${typed}` };
  return { day, problem: null };
}

/** Who the draft names. The birth date is empty unless it is a real day, and past. */
export function identityOf(draft: WearerCreationDraft, today?: Date) {
  return {
    lastName: capitaliseName(draft.lastName.trim()),
    firstName: capitaliseName(draft.firstName.trim()),
    birthDate: birthDateOf(draft, today).day ?? "",
  };
}

/** Whether the draft holds anything that a platform file would keep. */
export const isFileWorthy = (draft: MeasuresDraft): boolean =>
  draft.selectedTopos.length > 0 ||
  SIDES.some((side) => {
    const { sphere, cylinder, hvid } = parse_refraction_inputs(refractionFormAt(draft, side));
    return (sphere ?? cylinder ?? hvid) !== undefined || hasKeratometry(draft.kerato[side]);
  });

const signed = (value = 0) => formatNumber(value, 2, { signed: true });

/**
 * Why a refraction cannot be filed as typed: a cylinder is a measure only with its axis, which nothing may
 * stand in for (a plus cylinder could not even be turned into the minus one the platform keeps); and a plus
 * cylinder is filed transposed, whose sphere must then stay within the sphere's range. Null when it can.
 */
export function refractionProblem(form: RefractionForm): string | null {
  // A cylinder out of its range is its field's to refuse; an axis typed out of range, the axis field's.
  const { cylinder } = parse_refraction_inputs(form);
  if (cylinder && refractionNumbers(form).axis === null)
    return `Axe manquant pour le Cyl ${signed(cylinder)}`;
  return transposedSphereProblem(form);
}

function transposedSphereProblem(form: RefractionForm): string | null {
  const typed = parse_refraction_inputs(form);
  const filed = withMinusCylinder(typed);
  const { min, max } = REFRACTION_FORM_BOUNDS.sphere;
  if (filed === typed || filed.sphere === undefined || (filed.sphere >= min && filed.sphere <= max))
    return null;
  return (
    `Sph ${signed(typed.sphere)} et Cyl ${signed(typed.cylinder)} s'enregistrent transposés en ` +
    `${signed(filed.sphere)} (${signed(filed.cylinder)}) : la sphère doit rester entre ${signed(min)} et ${signed(max)}.`
  );
}

export interface CreationPlan {
  /** "file" is a platform file that holds the typed measures and no lens. */
  follows: CreationMode | "file" | "nothing";
  steps: readonly string[];
  /** Of the steps that take time. */
  captions: readonly string[];
}

export function creationPlan(draft: MeasuresDraft, mode?: CreationMode): CreationPlan {
  const first = "Création du porteur…";
  const withExams = draft.selectedTopos.length > 0;
  const toLenses = ["Porteur", "Lentilles"];
  if (mode === "manual") return { follows: "manual", steps: toLenses, captions: [first] };
  if (mode === "calc" || withExams) {
    const second = withExams ? "Lecture des topographies…" : "Calcul des lentilles…";
    return { follows: "calc", steps: toLenses, captions: [first, second] };
  }
  return isFileWorthy(draft)
    ? { follows: "file", steps: ["Porteur", "Dossier", "Terminé"], captions: [first, "Création du dossier…"] }
    : { follows: "nothing", steps: ["Porteur", "Terminé"], captions: [first] };
}

/**
 * The arguments of the creation. Exams and lenses never go with it: the calculation sends them. A plus
 * cylinder goes transposed, as a calculation sends it; the form holds one without its axis.
 */
export function creationRequest(draft: WearerCreationDraft, { follows }: CreationPlan) {
  const createFile = follows === "file";
  const refraction = bySide((side) =>
    createFile ? withMinusCylinder(parse_refraction_inputs(refractionFormAt(draft, side))) : {},
  );
  const keratometry = bySide((side) =>
    createFile ? keratometryOf(keratometrySubset(draft.kerato[side])) : {},
  );
  return {
    ...identityOf(draft),
    createFile,
    accountHref: draft.account?.href,
    groups: [],
    lenses: {},
    refractionOd: refraction.OD,
    refractionOg: refraction.OG,
    keratometryOd: keratometry.OD,
    keratometryOg: keratometry.OG,
  };
}
