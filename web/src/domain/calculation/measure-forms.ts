import type { Keratometry, RawMeasures } from "../lens";
import { isFiniteNumber, parseNumber, plainNumberText } from "../numbers";
import type { BySide } from "../side";
import type { ExamPick } from "../topography";

/** What a refraction form accepts. The core's own ranges are narrower. */
export const REFRACTION_FORM_BOUNDS = {
  sphere: { min: -30, max: 30 },
  cylinder: { min: -10, max: 10 },
  axis: { min: 0, max: 180 },
  addition: { min: 0, max: 4 },
  hvid: { min: 8, max: 16 },
} as const;

export type RefractionKey = keyof typeof REFRACTION_FORM_BOUNDS;

/** The iris diameters, mm, that the core keeps in a wearer's refraction. */
export const WEARER_HVID_BOUNDS = { min: 8, max: 15 } as const;

export const REFRACTION_KEYS = Object.keys(REFRACTION_FORM_BOUNDS) as RefractionKey[];

/** One eye's refraction as texts, the way the wearer card stores it. */
export type RefractionForm = Record<RefractionKey, string>;

/** The measures typed, and the exams chosen, before any lens is calculated. */
export interface MeasuresDraft {
  od: RefractionForm;
  og: RefractionForm;
  kerato: BySide<Keratometry>;
  selectedTopos: ExamPick[];
}

export interface NewCalcDraft extends MeasuresDraft {
  wearerId: string;
  lastName: string;
  firstName: string;
  birthDate?: string | null;
  /**
   * The file whose measures filled the forms, and the file whose cornea the keratometry is when it is another
   * (an ortho-K follow-up takes the untreated cornea of its series' first file).
   */
  source: { fileId: string; label: string; corneaLabel?: string } | null;
}

const byKey = <T>(make: (key: RefractionKey) => T) =>
  Object.fromEntries(REFRACTION_KEYS.map((key) => [key, make(key)])) as Record<RefractionKey, T>;

export const formText = (value: unknown): string => (isFiniteNumber(value) ? String(value) : "");

/**
 * The number that a form's text starts with, its blanks ignored as they are when typed: "11,5 mm" gives 11.5.
 * Digits parted by a blank are no number ("−2 5"), as in every other field.
 */
export const formNumber = (text: string): number | null => {
  const plain = plainNumberText(text);
  return /\d\s+\d/.test(plain) ? null : parseNumber(/^[-+−]?\d*[.,]?\d*/.exec(plain)?.[0] ?? "");
};

export const refractionFormOf = (eye: RawMeasures): RefractionForm => byKey((key) => formText(eye?.[key]));

/** Every member of the form, whatever its bounds. */
export const refractionNumbers = (form: RefractionForm): Record<RefractionKey, number | null> =>
  byKey((key) => formNumber(form[key]));

/** The members that hold a number within the form's bounds. */
export function parse_refraction_inputs(form: RefractionForm): Partial<Record<RefractionKey, number>> {
  const kept = REFRACTION_KEYS.flatMap((key) => {
    const value = formNumber(form[key]);
    const { min, max } = REFRACTION_FORM_BOUNDS[key];
    return value !== null && value >= min && value <= max ? [[key, value]] : [];
  });
  return Object.fromEntries(kept);
}
