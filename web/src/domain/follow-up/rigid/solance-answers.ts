import { formatNumber } from "@/domain/numbers";
import type { AnswerRow } from "../answers";
import {
  type AnswersTo,
  choiceRows,
  QUESTIONNAIRE_TITLE,
  type RowDraft,
  rowsOf,
  type Satisfaction,
  satisfactionRows,
  yesNoRow,
} from "../questions";

export const SOLANCE_VISION = {
  vlHead: {
    label: "Port de tête",
    choices: {
      chinDown: "Meilleure en baissant le menton",
      chinUp: "Meilleure en relevant le menton",
      none: "Pas d'amélioration",
    },
  },
  translation: { label: "Translation", choices: { good: "Bonne", bad: "Mauvaise" } },
} as const;

export const SOLANCE_SHEET = {
  centering: {
    label: "Centrage (position primaire)",
    choices: {
      decenteredUp: "Décentrée vers le haut",
      lowerLid: "En appui sur la paupière inférieure",
      slidesUnderLowerLid: "Glisse sous la paupière inférieure",
      lowerLidBelowLimbus: "Appui sur la paupière, sous le limbe",
    },
  },
  marks: {
    label: "Points repère",
    choices: {
      upperTwoThirds: "Dans les 2/3 supérieurs de la pupille",
      lowerThird: "1/3 inférieur ou tangents à la pupille",
      tooLow: "Trop bas sous la pupille",
    },
  },
  mobility: { label: "Mobilité", choices: { fast: "Rapide", slow: "Lente" } },
  amplitude: { label: "Amplitude", choices: { weak: "Faible", normal: "Normale", large: "Importante" } },
  wettability: { label: "Mouillabilité", choices: { good: "Bonne", poor: "Mauvaise" } },
} as const;

export const SOLANCE_FLUO = {
  label: "Image fluo",
  choices: { tight: "Serrée", aligned: "Alignée", flat: "Plate" },
} as const;

export const SOLANCE_LABELS = {
  sheet: "Fiche d'adaptation",
  vlUnstable: "Vision instable",
  comesDown: "Redescend quand la paupière est soulevée",
  near: "Réfraction VP",
  intermediate: "Réfraction VI",
} as const;

export interface SolanceAnswers
  extends Satisfaction,
    AnswersTo<typeof SOLANCE_VISION>,
    AnswersTo<typeof SOLANCE_SHEET> {
  vlUnstable?: boolean;
  /** The addition of the visit's over-refraction, D. */
  nearOverRefraction?: number;
  intermediateOverRefraction?: number;
  comesDownWhenLidLifted?: boolean;
  /** `value` in mm. */
  fluo?: { state: keyof typeof SOLANCE_FLUO.choices; value: number };
}

/** Without the answers to questions that are no longer asked: what the form hides must not count. */
export function askedAnswers(answers: SolanceAnswers): SolanceAnswers {
  const vlHead = answers.vl ? answers.vlHead : undefined;
  const translation = answers.vp ? answers.translation : undefined;
  return {
    ...answers,
    vlHead,
    vlUnstable: vlHead === "none" ? answers.vlUnstable : undefined,
    translation,
    nearOverRefraction: translation === "good" ? answers.nearOverRefraction : undefined,
    intermediateOverRefraction: answers.vi ? answers.intermediateOverRefraction : undefined,
    comesDownWhenLidLifted: answers.centering === "decenteredUp" ? answers.comesDownWhenLidLifted : undefined,
  };
}

const powerRow = (label: string, power: number | undefined): RowDraft => [
  label,
  power ? formatNumber(power, 2, { signed: true }) : undefined,
];

function fluoRow({ fluo }: SolanceAnswers): RowDraft {
  const depth = fluo && fluo.state !== "aligned" ? ` de ${formatNumber(fluo.value)} mm` : "";
  return [SOLANCE_FLUO.label, fluo && SOLANCE_FLUO.choices[fluo.state] + depth];
}

export const solanceSummary = (answers: SolanceAnswers): AnswerRow[] => [
  ...rowsOf(QUESTIONNAIRE_TITLE, [
    ...satisfactionRows(answers),
    yesNoRow(SOLANCE_LABELS.vlUnstable, answers.vlUnstable),
    yesNoRow(SOLANCE_LABELS.comesDown, answers.comesDownWhenLidLifted),
    ...choiceRows(SOLANCE_VISION, answers),
    powerRow(SOLANCE_LABELS.near, answers.nearOverRefraction),
    powerRow(SOLANCE_LABELS.intermediate, answers.intermediateOverRefraction),
  ]),
  ...rowsOf(SOLANCE_LABELS.sheet, [...choiceRows(SOLANCE_SHEET, answers), fluoRow(answers)]),
];
