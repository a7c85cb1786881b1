import {
  normalise_measures,
  orthok_toricity,
  PARAM,
  type ParameterValues,
  parameter_step,
  parameterValues,
  reservesHyperopia,
  round_to_step,
} from "@/domain/lens";
import { formatNumber } from "@/domain/numbers";
import type { TreatmentFamily } from "@/domain/topography";
import { type Change, changesFrom, differs } from "../changes";
import { minusCylinderForm } from "../control-entry";
import type { Assessment, Examination } from "../examination";
import type { OrthoKAnswers } from "./answers";
import { decideDiameter } from "./fit";
import { isToricOrthoK, type OrthoKLens, powerParameter, readOrthoKLens, treatmentFamily } from "./lens";
import { type OrthoKProposal, optimiseOrthoK } from "./optimise";
import { orthoKSummary } from "./summary";
import { type Weighting, weighOverRefraction } from "./weighting";

interface Controlled {
  lens: OrthoKLens;
  family: TreatmentFamily;
  hyperopicPower: boolean;
  toric: boolean;
  keratoAxis: number;
  /** Null without keratometry. */
  toricPossible: boolean | null;
}

export interface OrthoKAssessment extends Assessment, Controlled {
  answers: OrthoKAnswers;
  weight: number;
  proposal: OrthoKProposal;
}

function readControlled({ lens: record, eye, settings }: Examination): Controlled {
  const lens = readOrthoKLens(record);
  const family = treatmentFamily(record.model);
  const sphere = normalise_measures(eye).sphere;
  return {
    lens,
    family,
    hyperopicPower: reservesHyperopia(record.model ?? "", sphere) ?? family === "vmxh",
    toric: isToricOrthoK(record.model, lens),
    keratoAxis: settings.keratoAxis ?? normalise_measures(eye).keratoAxis ?? 0,
    toricPossible: orthok_toricity(eye),
  };
}

function readAnswers({ answers, detected }: Examination, toric: boolean): OrthoKAnswers {
  const stored: Partial<OrthoKAnswers> = answers.vmx ?? {};
  const { centering, zone, touched = { centering: false, zone: false } } = stored;
  return {
    controlTime: "afternoon",
    proposedToric: toric,
    tltChange: false,
    questionnaire: {},
    diameter: { status: "correct", change: 0.2 },
    rank: 1,
    ...stored,
    touched,
    centering: (touched.centering ? centering : detected?.centering) ?? {
      acceptable: true,
      degree: 1,
      ring: "uniform",
    },
    zone: (touched.zone ? zone : detected?.zone) ?? { zone: "correct", degree: 1 },
  };
}

const ISLANDS: Record<string, "red" | "blue"> = { redIsland: "red", blueIsland: "blue" };

function weigh({ entry }: Examination, controlled: Controlled, answers: OrthoKAnswers): Weighting {
  const { lens, family, toric, keratoAxis } = controlled;
  const { diameter, muchSmaller } = decideDiameter(lens.diameter, answers.diameter);
  const centralIsland = ISLANDS[answers.zone.zone] ?? "none";
  return weighOverRefraction({
    M: lens.M,
    C: lens.C,
    // The over-refraction moves the power as the engine derives it from the sphere, as K does.
    power: controlled.hyperopicPower ? "H" : "M",
    lensToric: toric,
    proposedToric: answers.proposedToric,
    diameterOld: lens.diameter,
    diameterNew: diameter,
    keratoAxis,
    overRefraction: minusCylinderForm(entry.overRef),
    controlTime: answers.controlTime,
    topo: { decentered: !answers.centering.acceptable, centralIsland },
    fluoTltChangeGt8: answers.tltChange,
    override:
      family === "vmxh" && centralIsland === "blue"
        ? { weight: muchSmaller ? 0.5 : 0, reason: "îlot bleu central, VMX H" }
        : undefined,
  });
}

/** Half an over-refraction can fall between two powers that are made. What is shown is what will be ordered. */
function onPowerSteps(proposed: OrthoKLens, controlled: OrthoKLens): OrthoKLens {
  const made = (power: "M" | "C") =>
    differs(proposed[power], controlled[power])
      ? round_to_step(proposed[power], parameter_step(PARAM.mParameter))
      : proposed[power];
  return { ...proposed, M: made("M"), C: made("C") };
}

const zoneComplements = (toric: boolean): string[] =>
  toric
    ? [PARAM.backFlatOpticalComplementaryDiameter, PARAM.backSteepOpticalComplementaryDiameter]
    : [PARAM.backOpticalZoneDiameter];

/**
 * The optical-zone complement is there to narrow the zone. A lens whose zone is already narrower, as the 5 mm
 * zone of a lens for myopia control, keeps its own: the complement would replace it and widen the zone.
 */
function narrowingComplement(held: ParameterValues, toric: boolean, complOzo: number | undefined) {
  if (complOzo === undefined) return undefined;
  const narrower = (own: number) => own < complOzo && differs(own, complOzo);
  return zoneComplements(toric).some((name) => narrower(held[name] ?? 0)) ? undefined : complOzo;
}

function changesOf(held: ParameterValues, proposal: OrthoKProposal, { family, toric }: Controlled): Change[] {
  const { lens, complOzo, complTltR1, keep } = proposal;
  if (keep) return [];
  const ifHeld = (name: string, value: number) => (name in held ? { [name]: value } : {});
  return changesFrom(held, {
    [PARAM.totalDiameter]: lens.diameter,
    [PARAM.kParameter]: lens.K,
    ...ifHeld(PARAM.steepKParameter, lens.Kp),
    [PARAM.pParameter]: lens.P,
    ...ifHeld(PARAM.steepPParameter, lens.Pp),
    [powerParameter(family)]: lens.M,
    ...ifHeld(PARAM.cParameter, lens.C),
    ...Object.fromEntries(zoneComplements(toric).map((name) => [name, complOzo])),
    [PARAM.complementaryTearLayerThicknessAtFirstRadiusEnd]: complTltR1,
  });
}

/** The ortho-K form: its answers with their defaults, and what they lead to. */
export function assessOrthoK(exam: Examination): OrthoKAssessment {
  const controlled = readControlled(exam);
  const answers = readAnswers(exam, controlled.toric);
  const { weight, M, C, messages, referred } = weigh(exam, controlled, answers);
  const { kFlat, kSteep } = normalise_measures(exam.eye);
  const optimised = optimiseOrthoK({
    ...controlled,
    ...answers,
    kFlatMinusSteep: kFlat !== null && kSteep !== null ? kFlat - kSteep : 0,
    refraction: { M, C, sphere: minusCylinderForm(exam.entry.overRef).sphere },
    centering: { ...answers.centering, toricPossible: controlled.toricPossible },
    optimisationRank: answers.rank,
    tavrelis: exam.tavrelis === true,
  });
  const held = parameterValues(exam.lens.parameters);
  const proposal = {
    ...optimised,
    lens: onPowerSteps(optimised.lens, controlled.lens),
    complOzo: narrowingComplement(held, controlled.toric, optimised.complOzo),
    messages: optimised.keep ? optimised.messages : [...messages, ...optimised.messages],
    referred: !optimised.keep && (referred || optimised.referred),
  };
  return {
    ...controlled,
    answers,
    // A lens that is kept takes nothing of the over-refraction, whatever it would have weighed.
    weight: optimised.keep ? 0 : weight,
    proposal,
    changes: changesOf(held, proposal, controlled),
    referred: proposal.referred,
    warning:
      proposal.lens.C > 0 && !(PARAM.cParameter in held)
        ? `C ${formatNumber(proposal.lens.C)} proposé : il faut une VMX torique, le C n'est pas appliqué.`
        : undefined,
    summary: orthoKSummary(exam, answers, controlled),
  };
}
