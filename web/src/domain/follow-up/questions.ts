// What the forms ask in common, and how answers become the rows of a summary.
import type { AnswerRow } from "./answers";

/** A question with one answer among several: its title, and the text of each stored value. */
export interface Question<Value extends string = string> {
  label: string;
  choices: Readonly<Record<Value, string>>;
}

/** The answers to a table of questions. */
export type AnswersTo<Questions extends Record<string, Question>> = {
  [Key in keyof Questions]?: keyof Questions[Key]["choices"];
};

/** What a day-wear lens's wearer may complain of: the end of the question, and the name in a summary. */
export const COMPLAINTS = {
  vl: { question: "De sa vision de loin", name: "vision de loin" },
  vp: { question: "De sa vision de près", name: "vision de près" },
  vi: { question: "De sa vision intermédiaire", name: "vision intermédiaire" },
  halos: { question: "De halos", name: "halos" },
  discomfort: { question: "D'un inconfort", name: "inconfort" },
  lostLenses: { question: "De perdre ses lentilles", name: "perte de lentilles" },
} as const;

export type Complaint = keyof typeof COMPLAINTS;
export type Satisfaction = Partial<Record<Complaint | "corneaHealthy", boolean>>;

export const CORNEA_HEALTHY = "Cornée saine";
export const QUESTIONNAIRE_TITLE = "Questionnaire porteur";

export const keysOf = <Table extends object>(table: Table) => Object.keys(table) as (keyof Table & string)[];

/** A row without a text is left out. */
export type RowDraft = readonly [label: string, text: string | false | undefined];

export const rowsOf = (group: string, drafts: readonly RowDraft[]): AnswerRow[] =>
  drafts.flatMap(([label, value]) => (value ? [{ group, label, value }] : []));

export const yesNoRow = (label: string, flag: boolean | undefined): RowDraft => [
  label,
  flag !== undefined && (flag ? "Oui" : "Non"),
];

export const checkedRow = (label: string, checked: boolean | undefined): RowDraft => [
  label,
  checked && "Oui",
];

export const choiceRow = ({ label, choices }: Question, value: string | number | undefined): RowDraft => [
  label,
  value !== undefined && choices[value],
];

export const choiceRows = <Questions extends Record<string, Question>>(
  questions: Questions,
  answers: AnswersTo<Questions>,
): RowDraft[] =>
  keysOf(questions).map((key) => choiceRow(questions[key], answers[key] as string | undefined));

export const satisfactionRows = (answers: Satisfaction): RowDraft[] => [
  ...keysOf(COMPLAINTS).map((key) => yesNoRow(`Plainte : ${COMPLAINTS[key].name}`, answers[key])),
  yesNoRow(CORNEA_HEALTHY, answers.corneaHealthy),
];

/** The advice for an unhealthy cornea under a lens that fits. */
export const POOR_COMPLIANCE =
  "Revoyez l'observance ; vous pouvez également choisir un nouveau matériau ou contacter l'assistance technique.";
