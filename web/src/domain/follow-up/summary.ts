import { asArray, asObject, asText } from "@/domain/json";
import { DISPLAY_KEYS, type LensRecord, parameter_label, parameterKey, parameterValues } from "@/domain/lens";
import { formatNumber, isFiniteNumber } from "@/domain/numbers";
import { type AnswerRow, type EyeAnswers, FORMS } from "./answers";
import { lensDifferences } from "./changes";
import {
  fluoDepth,
  type OverRefraction,
  overRefractionInRange,
  readControlEntry,
  SLIT_LAMP,
  type SlitLamp,
  type SlitLampField,
  STAINING_LABEL,
} from "./control-entry";
import type { Optimisation } from "./optimisation";

export interface SummaryRow {
  label: string;
  value: string;
  alert?: boolean;
}

export interface SummarySection {
  title: string;
  rows: SummaryRow[];
}

interface Variation {
  label: string;
  before: string;
  after: string;
  delta: string;
}

export interface ControlSummary {
  sections: SummarySection[];
  comment: string;
  variations: Variation[];
  optimised: boolean;
}

/** All that a control holds about one eye. */
interface ControlledEye {
  /** Its control entry, as stored. */
  control?: unknown;
  answers?: EyeAnswers | null;
  optimisation?: Optimisation | null;
  lens?: Pick<LensRecord, "parameters"> | null;
}

export const OVER_REFRACTION_TITLE = "Sur-réfraction";
export const SLIT_LAMP_TITLE = "Lampe à fente";

const signed = (value: number) => formatNumber(value, 2, { signed: true });

export function overRefractionRows(overRef: OverRefraction): SummaryRow[] {
  const { sphere, cyl, axis, add } = overRef;
  const rows: SummaryRow[] = [];
  // Stored before its fields held it to their ranges, it is no reading.
  if (!overRefractionInRange(overRef)) return rows;
  if (sphere || cyl) rows.push({ label: "Sphère", value: signed(sphere) });
  if (cyl) rows.push({ label: "Cylindre", value: signed(cyl) }, { label: "Axe", value: `${axis}°` });
  if (add) rows.push({ label: "Addition", value: signed(add) });
  return rows;
}

export function slitLampRows(slitLamp: SlitLamp): SummaryRow[] {
  const { staining3h9h } = slitLamp;
  // A depth beyond what its field takes, stored before the field refused it, is no reading to tell.
  const depth = isFiniteNumber(slitLamp.fluoCenterValue) ? fluoDepth(slitLamp) : null;
  const depthText = depth === null ? "" : ` (${formatNumber(depth)} mm)`;
  const findings = (Object.keys(SLIT_LAMP) as SlitLampField[]).flatMap((field) => {
    const { label, choices } = SLIT_LAMP[field];
    const text = asText(asObject(choices)[slitLamp[field] ?? ""]);
    return text ? [{ label, value: field === "fluoCenter" ? text + depthText : text }] : [];
  });
  return staining3h9h ? [...findings, { label: STAINING_LABEL, value: "Oui", alert: true }] : findings;
}

const isAnswerRow = (row: unknown): row is AnswerRow => {
  const { group, label, value } = asObject(row);
  return typeof group === "string" && typeof label === "string" && asText(value) !== "";
};

function sectionsOf({ control, answers }: ControlledEye): SummarySection[] {
  const { overRef, slitLamp } = readControlEntry(control);
  const groups = new Map([[OVER_REFRACTION_TITLE, overRefractionRows(overRef)]]);
  const answerRows = FORMS.flatMap((form) => asArray(answers?.[form]?.summary)).filter(isAnswerRow);
  for (const { group, label, value } of answerRows) {
    groups.set(group, [...(groups.get(group) ?? []), { label, value }]);
  }
  groups.set(SLIT_LAMP_TITLE, [...slitLampRows(slitLamp), ...(groups.get(SLIT_LAMP_TITLE) ?? [])]);
  return [...groups].map(([title, rows]) => ({ title, rows })).filter(({ rows }) => rows.length > 0);
}

function displayRank(name: string): number {
  const rank = DISPLAY_KEYS.indexOf(parameterKey(name));
  return rank < 0 ? DISPLAY_KEYS.length : rank;
}

function variationsOf({ optimisation, lens }: ControlledEye): Variation[] {
  if (!optimisation || !lens) return [];
  const after = parameterValues(lens.parameters);
  return Object.entries(lensDifferences(optimisation.before, lens))
    .sort(([a], [b]) => displayRank(a) - displayRank(b))
    .map(([name, before]) => ({
      label: parameter_label(name),
      before: formatNumber(before),
      after: formatNumber(after[name]),
      delta: signed(after[name] - before),
    }));
}

export const controlSummary = (eye: ControlledEye): ControlSummary => ({
  sections: sectionsOf(eye),
  comment: asText(readControlEntry(eye.control).slitLamp.comment).trim(),
  variations: variationsOf(eye),
  optimised: Boolean(eye.optimisation),
});

export const isEmptySummary = ({ sections, comment, optimised }: ControlSummary): boolean =>
  sections.length === 0 && comment === "" && !optimised;

/** No answer is mandatory, so an eye has been controlled as soon as anything was noted of it. */
export const isControlComplete = (eye: ControlledEye): boolean => !isEmptySummary(controlSummary(eye));
