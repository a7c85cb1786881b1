import { asObject } from "@/domain/json";
import { type LensRecord, PARAM, parameterValues } from "@/domain/lens";
import { formatNumber, roundHalfUp } from "@/domain/numbers";
import { changesFrom, fitChanges } from "../changes";
import { agreedDelta, round2 } from "../deltas";
import type { Assessment, Examination } from "../examination";
import { POOR_COMPLIANCE } from "../questions";
import { askedAnswers, type SolanceAnswers, solanceSummary } from "./solance-answers";
import {
  applicable,
  DIAMETER_RANGE,
  messagesOf,
  onR0Step,
  R0_STEP,
  resizedDiameter,
  type Suggestion,
} from "./suggestion";

const OT_STEP = 0.5;
const [MIN_R0, MAX_R0] = [7.2, 8.6];
const MAX_PRISM_INCREASE = 0.7;
/** These lenses are fitted this much tight, mm. */
const TARGET_FLUO = 0.05;

interface SolanceLens {
  diameter: number;
  r0: number;
  prism: number;
  addition: number;
  intermediatePower: number;
  aspheric: boolean;
}

interface SolanceProposal extends Omit<SolanceLens, "aspheric"> {
  otApplied: number;
  r0Applied: number;
  /** The head's posture, not the power, is what blurs the distance. */
  ignoreOverRefraction: boolean;
  suggestions: Suggestion[];
  messages: string[];
}

const SMALLER = { otDelta: -OT_STEP };
const LARGER = { otDelta: OT_STEP };
const STEEPER = { r0Delta: -R0_STEP };
const FLATTER = { r0Delta: R0_STEP };

const postureHelps = ({ vl, vlHead }: SolanceAnswers) =>
  vl === true && (vlHead === "chinDown" || vlHead === "chinUp");

function solanceSuggestions(answers: SolanceAnswers): Suggestion[] {
  const { vl, vlHead, centering, marks, fluo } = answers;
  const depth = round2(fluo?.value ?? 0);
  return applicable([
    [vl && vlHead === "chinDown", { source: "VL meilleure en baissant le menton", ...SMALLER, ...STEEPER }],
    [vl && vlHead === "chinUp", { source: "VL meilleure en relevant le menton", ...LARGER }],
    [vl && !postureHelps(answers) && answers.vlUnstable, { source: "Vision instable", ...STEEPER }],
    [answers.vp && answers.translation === "bad", { source: "VP, translation mauvaise", ...LARGER }],
    [answers.lostLenses, { source: "Perte de lentilles", ...STEEPER }],
    [centering === "decenteredUp", { source: "Décentrée vers le haut", ...SMALLER }],
    [
      centering === "slidesUnderLowerLid",
      { source: "Glisse sous la paupière inférieure", ...LARGER, ...FLATTER },
    ],
    [
      centering === "lowerLidBelowLimbus",
      { source: "En appui sur la paupière inférieure, sous le limbe", ...LARGER, ...FLATTER },
    ],
    [
      marks === "upperTwoThirds",
      { source: "Points repère dans les 2/3 supérieurs de la pupille", ...SMALLER },
    ],
    [
      marks === "upperTwoThirds" && centering === "lowerLid",
      {
        source: "Points repère hauts, lentille en appui sur la paupière",
        message:
          "Calculez une modification de la hauteur de vision intermédiaire (HVI), avec éventuellement une diminution du ØT suivant le calculateur.",
      },
    ],
    [marks === "tooLow", { source: "Points repère trop bas sous la pupille", ...LARGER }],
    [answers.mobility === "slow", { source: "Mobilité lente", ...STEEPER }],
    [answers.amplitude === "large", { source: "Amplitude importante", ...SMALLER, ...STEEPER }],
    [
      answers.wettability === "poor",
      {
        source: "Mouillabilité mauvaise",
        message: "Nous vous conseillons de changer le produit d'entretien ou de changer de matériau.",
      },
    ],
    [
      fluo?.state === "tight" && depth > TARGET_FLUO,
      { source: `Image fluo serrée de ${formatNumber(depth)}`, r0Delta: round2(depth - TARGET_FLUO) },
    ],
    [
      fluo?.state === "flat",
      { source: `Image fluo plate de ${formatNumber(depth)}`, r0Delta: -round2(depth + TARGET_FLUO) },
    ],
  ]);
}

function newDiameter(lens: SolanceLens, suggestions: readonly Suggestion[], messages: string[]): number {
  const delta = agreedDelta(
    suggestions.map(({ otDelta }) => otDelta),
    "Résultats contradictoires (ØT) : contactez l'assistance technique.",
    messages,
  );
  const { diameter, held } = resizedDiameter(lens.diameter, delta, DIAMETER_RANGE);
  if (held) messages.push("Nouveau ØT calculé hors gamme : contactez l'assistance technique.");
  if (lens.aspheric && round2(diameter - lens.diameter) !== 0) {
    messages.push(
      "Nous vous conseillons de refaire le premier calcul en sélectionnant l'Solance Progressive DS.",
    );
  }
  return diameter;
}

function newBaseCurve(r0: number, otApplied: number, suggestions: readonly Suggestion[], messages: string[]) {
  const delta = onR0Step(
    agreedDelta(
      suggestions.map(({ r0Delta }) => r0Delta),
      "Résultats contradictoires (r0) : contactez l'assistance technique.",
      messages,
    ),
  );
  const next = round2(r0 + delta + roundHalfUp(otApplied / OT_STEP) * R0_STEP);
  if (next < MIN_R0 || next > MAX_R0) {
    messages.push("Nouveau r0 calculé hors gamme : contactez l'assistance technique.");
  }
  return next;
}

/** The near over-refraction goes into the addition only for a near complaint with a good translation, D. */
const nearAdditionTaken = (answers: SolanceAnswers): number =>
  (answers.vp && answers.translation === "good" ? answers.nearOverRefraction : 0) ?? 0;

function newPowers({ prism, addition, intermediatePower }: SolanceLens, answers: SolanceAnswers) {
  const stuckHigh = answers.centering === "decenteredUp" && answers.comesDownWhenLidLifted === false;
  const intermediate = answers.vi ? answers.intermediateOverRefraction : 0;
  return {
    prism: stuckHigh ? round2(prism + Math.min(prism / 3, MAX_PRISM_INCREASE)) : prism,
    addition: round2(addition + nearAdditionTaken(answers)),
    intermediatePower: round2(intermediatePower + (intermediate ?? 0)),
  };
}

function adaptSolance(lens: SolanceLens, answers: SolanceAnswers): SolanceProposal {
  const suggestions = solanceSuggestions(answers);
  const messages = messagesOf(suggestions);
  const diameter = newDiameter(lens, suggestions, messages);
  const otApplied = round2(diameter - lens.diameter);
  const r0 = newBaseCurve(lens.r0, otApplied, suggestions, messages);
  const r0Applied = round2(r0 - lens.r0);

  const ignoreOverRefraction = postureHelps(answers);
  if (ignoreOverRefraction) {
    messages.push(
      "Ne prenez pas en compte la réfraction complémentaire en vision de loin (vision améliorée par le port de tête).",
    );
  }
  const sameFit = otApplied === 0 && r0Applied === 0;
  if (sameFit && answers.discomfort) {
    messages.push(
      "Pour améliorer le confort, vous pouvez essayer un nouveau matériau ou ajuster la périphérie ; si cela persiste (après 1 mois), contactez l'assistance technique.",
    );
  }
  if (sameFit && answers.corneaHealthy === false) messages.push(POOR_COMPLIANCE);
  const powers = newPowers(lens, answers);
  return { diameter, r0, ...powers, otApplied, r0Applied, ignoreOverRefraction, suggestions, messages };
}

function readSolanceLens({ model, parameters }: LensRecord): SolanceLens {
  const held = parameterValues(parameters);
  return {
    diameter: held[PARAM.totalDiameter] ?? 9.5,
    r0: held[PARAM.baseCurve] ?? 7.8,
    prism: held[PARAM.prism] ?? 0,
    addition: held[PARAM.addition] ?? 0,
    intermediatePower: held[PARAM.intermediateVisionPower] ?? 0,
    aspheric: model.includes("solance_prog_as"),
  };
}

interface SolanceAssessment extends Assessment {
  lens: SolanceLens;
  answers: SolanceAnswers;
  proposal: SolanceProposal;
}

const solanceAnswers = (exam: Examination): SolanceAnswers =>
  askedAnswers({
    ...asObject(exam.answers.solance?.answers),
    nearOverRefraction: exam.entry.overRef.add || undefined,
  });

/**
 * The part of the visit's near over-refraction that a Solance progressive's addition takes, D. The power step
 * adds this and no more, so that its addition is the one the fit proposed.
 */
export const solanceNearAddition = (exam: Examination): number => nearAdditionTaken(solanceAnswers(exam));

/** The fit of a Solance progressive lens. */
export function assessSolance(exam: Examination): SolanceAssessment {
  const lens = readSolanceLens(exam.lens);
  const answers = solanceAnswers(exam);
  const proposal = adaptSolance(lens, answers);
  const held = parameterValues(exam.lens.parameters);
  const changes = [
    ...fitChanges(held, proposal.diameter, proposal.r0),
    ...changesFrom(held, {
      [PARAM.prism]: proposal.prism,
      [PARAM.addition]: proposal.addition,
      [PARAM.intermediateVisionPower]: proposal.intermediatePower,
    }),
  ];
  return { lens, answers, proposal, changes, summary: solanceSummary(answers) };
}
