import { formatNumber } from "@/domain/numbers";
import type { TreatmentFamily } from "@/domain/topography";
import type { AnswerRow } from "../answers";
import type { Examination } from "../examination";
import {
  CORNEA_HEALTHY,
  checkedRow,
  choiceRow,
  choiceRows,
  keysOf,
  QUESTIONNAIRE_TITLE,
  type RowDraft,
  rowsOf,
  yesNoRow,
} from "../questions";
import { OVER_REFRACTION_TITLE } from "../summary";
import {
  CARE_QUESTIONS,
  CONTROL_TIME,
  DECENTRATION,
  DEGREE,
  DIAMETER_STATUS,
  diameterChangeLabel,
  ORTHOK_LABELS as LABELS,
  ORTHOK_COMPLAINTS,
  type OrthoKAnswers,
  RANK,
  RING,
  RING_AXIS,
  zoneQuestion,
} from "./answers";

const questionnaireRows = ({ questionnaire: answers }: OrthoKAnswers): RowDraft[] => [
  [LABELS.nights, answers.nights?.toString()],
  ...keysOf(ORTHOK_COMPLAINTS).map((key) =>
    yesNoRow(`Plainte : ${ORTHOK_COMPLAINTS[key].toLowerCase()}`, answers.complaints?.[key]),
  ),
  yesNoRow(CORNEA_HEALTHY, answers.corneaHealthy),
  ...choiceRows(CARE_QUESTIONS, answers),
];

const refractionRows = (answers: OrthoKAnswers, refracted: boolean, toric: boolean): RowDraft[] => [
  [
    "Moment du contrôle",
    (refracted || answers.controlTime === "morning") && CONTROL_TIME.choices[answers.controlTime],
  ],
  yesNoRow(LABELS.proposedToric, answers.proposedToric === toric ? undefined : answers.proposedToric),
  checkedRow(LABELS.tltChange, answers.tltChange),
];

function diameterRows({ diameter }: OrthoKAnswers): RowDraft[] {
  if (diameter.status === "correct") return [];
  return [
    choiceRow(DIAMETER_STATUS, diameter.status),
    [diameterChangeLabel(diameter), `${formatNumber(diameter.change)} mm`],
  ];
}

function centeringRows({ centering }: OrthoKAnswers, toric: boolean): RowDraft[] {
  if (centering.acceptable) return [yesNoRow(LABELS.doubleRing, centering.doubleRing)];
  const rows = [
    yesNoRow(LABELS.acceptable, false),
    choiceRow(DECENTRATION, centering.decentration),
    choiceRow(RING, centering.ring),
  ];
  if (centering.ring === undefined || centering.ring === "uniform") return rows;
  return [
    ...rows,
    toric
      ? choiceRow(RING_AXIS, centering.ringAxis)
      : yesNoRow(LABELS.fluoShowsToricity, centering.fluoShowsToricity),
    choiceRow(DEGREE, centering.degree),
  ];
}

function zoneRows({ zone, rank }: OrthoKAnswers, family: TreatmentFamily): RowDraft[] {
  const rows = [choiceRow(zoneQuestion(family), zone.zone)];
  if (zone.zone === "blueIsland" && family === "vmxh") rows.push(choiceRow(DEGREE, zone.degree));
  if (zone.zone === "circularUnderCorrection") rows.push(choiceRow(RANK, rank));
  if (zone.zone === "redIsland") {
    rows.push(checkedRow(LABELS.withKps, zone.withKps), checkedRow(LABELS.veryTightFluo, zone.veryTightFluo));
  }
  return rows;
}

/** The answers in words. What was neither answered nor read on the map has no row. */
export function orthoKSummary(
  { entry, detected }: Examination,
  answers: OrthoKAnswers,
  { family, toric }: { family: TreatmentFamily; toric: boolean },
): AnswerRow[] {
  const titleOf = (group: "centering" | "zone") =>
    LABELS[group] + (detected && !answers.touched[group] ? " (lu sur la différentielle)" : "");
  const refracted = entry.overRef.sphere !== 0 || entry.overRef.cyl !== 0;
  return [
    ...rowsOf(QUESTIONNAIRE_TITLE, questionnaireRows(answers)),
    ...rowsOf(OVER_REFRACTION_TITLE, refractionRows(answers, refracted, toric)),
    ...rowsOf(LABELS.diameter, diameterRows(answers)),
    ...rowsOf(titleOf("centering"), centeringRows(answers, toric)),
    ...rowsOf(titleOf("zone"), [
      ...(detected || answers.touched.zone ? zoneRows(answers, family) : []),
      yesNoRow(LABELS.completeBearing, answers.completeBearing),
    ]),
  ];
}
