import {
  made_range,
  PARAM,
  parameter_bounds,
  parameterValues,
  VANTOR_K,
  VANTOR_K_RANGES,
} from "@/domain/lens";
import { roundHalfUp } from "@/domain/numbers";
import { fitChanges } from "../changes";
import { fluoDepth, hasFluoValue, minusCylinderForm, SLIT_LAMP } from "../control-entry";
import { agreedDelta, round2 } from "../deltas";
import type { Assessment, Examination } from "../examination";
import { checkedRow, rowsOf } from "../questions";
import { SLIT_LAMP_TITLE } from "../summary";
import { rigidSuggestions } from "./general-suggestions";
import {
  DIAMETER_RANGE,
  type DiameterRange,
  messagesOf,
  onR0Step,
  R0_STEP,
  resizedDiameter,
  type Suggestion,
} from "./suggestion";

/** The findings of the slit lamp, in the longer words that the form has room for. */
export const BIOMICROSCOPY = {
  verticalCentering: {
    ...SLIT_LAMP.verticalCentering,
    choices: {
      ...SLIT_LAMP.verticalCentering.choices,
      highAcceptable: "Haut (acceptable)",
      lowAcceptable: "Bas (acceptable)",
      lowUnacceptable: "Bas (inacceptable)",
    },
  },
  horizontalCentering: SLIT_LAMP.horizontalCentering,
  mobility: SLIT_LAMP.mobility,
  apicalRotation: SLIT_LAMP.apicalRotation,
} as const;

export const FLUO_CENTER = {
  label: "Centre",
  choices: { none: "Non renseignée", ...SLIT_LAMP.fluoCenter.choices },
} as const;

export const FLUO_PERIPHERY = {
  label: "Périphérie",
  choices: { ...SLIT_LAMP.peripheryFluo.choices, aligned: "Alignée / optimale" },
} as const;

export const RIGID_LABELS = {
  lostLenses: "Perte de lentilles",
  allGreen: "Tous les champs « verts »",
} as const;
export const VALIDATED = "L'adaptation est validée.";

interface DiameterStep {
  /** mm */
  size: number;
  /** The optical zone grows with the lens, so the base curve follows: one base-curve step for each diameter step. */
  coupled: boolean;
  /** What the laboratory makes, mm. */
  range: DiameterRange;
}

const COUPLED_STEP = 0.1;

const vantorK = VANTOR_K_RANGES[PARAM.totalDiameter];

/** The follow-up's range narrowed to what the model is made in: a TORVEK stops at 10, not at 10.5. */
function madeRange(model: string): DiameterRange {
  const { min, max } = made_range(model, PARAM.totalDiameter);
  return { min: Math.max(DIAMETER_RANGE.min, min), max: Math.min(DIAMETER_RANGE.max, max) };
}

function diameterStepOf(model: string): DiameterStep {
  if (/^lens:rigid:nerio_(zym|vantor)(_|$)/.test(model))
    return { size: 0.3, coupled: false, range: madeRange(model) };
  // A diameter off its grid would be snapped back when applied, while the base curve had followed it.
  if (model === VANTOR_K) return { size: vantorK.step, coupled: true, range: vantorK };
  // Nor can a lens made by 0.3 or 0.5 mm be proposed 0.1 mm more: it steps by what it is made in.
  const made = parameter_bounds(model, PARAM.totalDiameter).step ?? 0;
  return { size: Math.max(COUPLED_STEP, made), coupled: true, range: madeRange(model) };
}

interface RigidProposal {
  otNew: number;
  r0New: number;
  /** The diameter change made, mm: the one asked, unless the range held the lens back. */
  otApplied: number;
  r0Applied: number;
  messages: string[];
  validated: boolean;
  /** The rules contradict one another, or the range holds the lens back: the assistance decides. */
  referred: boolean;
}

function proposeRigidFit(
  diameter: number,
  r0: number,
  suggestions: readonly Suggestion[],
  options: { allGreen: boolean; significantOverRefraction: boolean; step: DiameterStep },
): RigidProposal {
  const { allGreen, significantOverRefraction, step } = options;
  const messages = messagesOf(suggestions);
  const findings = messages.length;
  const asked = agreedDelta(
    suggestions.map(({ otDelta }) => otDelta),
    "Résultats contradictoires (ØT), contacter l'assistance technique.",
    messages,
  );
  const { diameter: otNew, held } = resizedDiameter(diameter, asked, step.range);
  if (held) messages.push("Nouveau ØT calculé hors gamme, contacter l'assistance technique.");
  const r0Delta = onR0Step(
    agreedDelta(
      suggestions.map(({ r0Delta }) => r0Delta),
      "Résultats contradictoires (r0), contacter l'assistance technique.",
      messages,
    ),
  );

  // Past the findings' own messages, each says to contact the technical assistance.
  const referred = messages.length > findings;

  if (allGreen && !significantOverRefraction && asked === 0 && round2(Math.abs(r0Delta)) <= R0_STEP) {
    messages.push(VALIDATED);
    return { otNew: diameter, r0New: r0, otApplied: 0, r0Applied: 0, messages, validated: true, referred };
  }
  const otApplied = round2(otNew - diameter);
  const coupling = step.coupled ? roundHalfUp(otApplied / step.size) * R0_STEP : 0;
  const r0New = round2(r0 + r0Delta + coupling);
  return { otNew, r0New, otApplied, r0Applied: round2(r0New - r0), messages, validated: false, referred };
}

/** What the form stores. Its other answers are the control's slit lamp. */
interface RigidAnswers {
  answers?: { lostLenses?: boolean };
  allGreen?: boolean;
}

interface RigidAssessment extends Assessment {
  lens: { diameter: number; r0: number };
  step: DiameterStep;
  lostLenses: boolean;
  allGreen: boolean;
  significantOverRefraction: boolean;
  proposal: RigidProposal;
}

/** The fit of a rigid lens that is not a Solance progressive. */
export function assessRigidFit({ lens, entry, answers, settings }: Examination): RigidAssessment {
  const { slitLamp } = entry;
  const overRef = minusCylinderForm(entry.overRef);
  const stored: RigidAnswers = answers.lrpg ?? {};
  const held = parameterValues(lens.parameters);
  const [diameter, r0] = [held[PARAM.totalDiameter] ?? 9.5, held[PARAM.baseCurve] ?? 7.85];
  const lostLenses = stored.answers?.lostLenses === true;
  const options = {
    step: diameterStepOf(lens.model),
    allGreen: stored.allGreen === true,
    significantOverRefraction:
      settings.significantOverRefraction ?? (Math.abs(overRef.sphere) > 0.25 || Math.abs(overRef.cyl) > 0.25),
  };
  // A steep or flat centre whose depth is refused is read as no reading: the fluorescein is to complete.
  const depth = fluoDepth(slitLamp);
  const centerFluo = {
    state: hasFluoValue(slitLamp) && depth === null ? "none" : (slitLamp.fluoCenter ?? "none"),
    value: depth ?? undefined,
  };
  const suggestions = rigidSuggestions({ ...slitLamp, lostLenses, centerFluo }, options.step.size);
  const proposal = proposeRigidFit(diameter, r0, suggestions, options);
  return {
    ...options,
    lens: { diameter, r0 },
    lostLenses,
    proposal,
    referred: proposal.referred,
    changes: fitChanges(
      { [PARAM.totalDiameter]: diameter, [PARAM.baseCurve]: r0 },
      proposal.otNew,
      proposal.r0New,
    ),
    summary: rowsOf(SLIT_LAMP_TITLE, [
      checkedRow(RIGID_LABELS.lostLenses, lostLenses),
      checkedRow(RIGID_LABELS.allGreen, options.allGreen),
    ]),
  };
}
