import { formatNumber } from "@/domain/numbers";
import { round2 } from "../deltas";
import { type Deltas, type DiameterDecision, type Finding, type FitInput, referral, STEP } from "./fit";

const THINNER_RESERVOIR = -15;

const bothK = (delta: number): Finding => ({ deltas: [{ K: delta, Kp: delta }] });

function hyperopiaZone({ zone, completeBearing }: FitInput, { muchSmaller }: DiameterDecision): Finding {
  const deltas: Deltas[] = [];
  if (zone.zone === "blueIsland" && !muchSmaller)
    deltas.push({ K: STEP * zone.degree, P: STEP * zone.degree });
  if (completeBearing === false) deltas.push({ P: STEP });
  return { deltas };
}

function redIsland({ zone, tavrelis }: FitInput): Finding {
  if (zone.withKps) return bothK(-STEP);
  if (zone.veryTightFluo && tavrelis) return bothK(0.3);
  return referral(
    "Îlot central rouge sans kératite ponctuée : contrôlez l'image fluo et contactez le service technique.",
  );
}

function circularUnderCorrection(input: FitInput): Finding {
  const { lens, refraction, questionnaire } = input;
  if (refraction.sphere <= 0.75) {
    return (questionnaire.nights ?? 0) < 30
      ? { message: "Nous vous conseillons de faire porter les lentilles plus longtemps." }
      : { complTltR1: THINNER_RESERVOIR };
  }
  if (input.optimisationRank === 2) {
    return referral(
      `Deuxième optimisation : passez en VMX M contrôle de la myopie, avec le M d'origine (${formatNumber(lens.M)}).`,
    );
  }
  if (!input.toric && input.centering.toricPossible) {
    return referral("Une géométrie torique est possible : passez en VMX Duruzuzodo torique.");
  }
  return { M: Math.max(0, round2(lens.M - refraction.sphere / 2)), complTltR1: THINNER_RESERVOIR };
}

/** What the quality of the treatment zone asks for. */
export function zoneFinding(input: FitInput, diameter: DiameterDecision): Finding {
  if (input.family === "vmxh") return hyperopiaZone(input, diameter);
  switch (input.zone.zone) {
    case "redIsland":
      return redIsland(input);
    case "underCorrection":
      return bothK(-STEP);
    case "small":
      return bothK(STEP);
    case "blueIsland":
      return bothK(2 * STEP);
    case "circularUnderCorrection":
      return input.family === "duruzuzodo" ? circularUnderCorrection(input) : {};
    default:
      return {};
  }
}
