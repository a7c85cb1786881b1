import type { AnswerRow } from "../answers";
import type { SlitLamp } from "../control-entry";
import { type AnswersTo, choiceRows, rowsOf, type Satisfaction, satisfactionRows } from "../questions";

const MOVEMENT = { good: "Bonne", insufficient: "Insuffisante", excessive: "Excessive" } as const;

export const SOFT_QUESTIONS = {
  diameter: {
    label: "Diamètre de la lentille",
    choices: { good: "Bon", tooBig: "Trop grand", tooLittle: "Trop petit" },
  },
  verticalCentering: {
    label: "Centrage vertical",
    choices: {
      good: "Bon",
      tooHigh: "Haut",
      tooHighUnacceptable: "Trop haut (limite du limbe)",
      tooLow: "Bas",
      tooLowUnacceptable: "Trop bas (limite du limbe)",
    },
  },
  horizontalCentering: {
    label: "Centrage horizontal",
    choices: {
      good: "Bon",
      nasal: "Nasal",
      nasalUnacceptable: "Nasal inacceptable (limite du limbe)",
      temporal: "Temporal",
      temporalUnacceptable: "Temporal inacceptable (limite du limbe)",
    },
  },
  mobility: { label: "Mobilité", choices: MOVEMENT },
  pushUp: { label: "Push up", choices: MOVEMENT },
  lookingUp: {
    label: "En regard vers le haut",
    choices: { staysCentered: "La lentille reste centrée", fallsInferior: "La lentille tombe en inférieur" },
  },
  wettability: { label: "Mouillabilité", choices: { good: "Bonne", bad: "Mauvaise" } },
  comfort: { label: "Confort", choices: { good: "Bon", bad: "Mauvais" } },
} as const;

export const SOFT_LABELS = { satisfaction: "Satisfaction porteur", biomicroscopy: "Biomicroscopie" } as const;

export interface SoftAnswers extends Satisfaction, AnswersTo<typeof SOFT_QUESTIONS> {
  /** Degrees. */
  rotation?: number;
  /** True unless said otherwise. */
  clockwise?: boolean;
}

const VERTICAL_CENTERING = {
  ok: "good",
  highAcceptable: "tooHigh",
  highUnacceptableRedescends: "tooHighUnacceptable",
  highUnacceptableStuck: "tooHighUnacceptable",
  lowAcceptable: "tooLow",
  lowUnacceptable: "tooLowUnacceptable",
} as const;

/** Where a form without answers starts. */
export const firstSoftAnswers = ({ verticalCentering }: SlitLamp): SoftAnswers => ({
  verticalCentering: verticalCentering && VERTICAL_CENTERING[verticalCentering],
});

export const softSummary = (answers: SoftAnswers): AnswerRow[] => [
  ...rowsOf(SOFT_LABELS.satisfaction, satisfactionRows(answers)),
  ...rowsOf(SOFT_LABELS.biomicroscopy, [
    [
      "Rotation",
      Boolean(answers.rotation) && `${answers.rotation}° ${answers.clockwise === false ? "SIAM" : "SAM"}`,
    ],
    ...choiceRows(SOFT_QUESTIONS, answers),
  ]),
];
