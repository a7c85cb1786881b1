import { MADE_DIAMETERS_TEXT, millimetresText } from "./labels";
import { type Diameter, isLarge, isMadeDiameter, UNTRIED_GEOMETRY } from "./lens";
import { type Proposal, SOURCES } from "./proposal";
import type { ScleralEye } from "./record";
import { trialFor } from "./trial-set";

const LARGER: Partial<Record<Diameter, Diameter>> = { 14.8: 16, 15.4: 17, 16: 17 };
const SMALLER: Partial<Record<Diameter, Diameter>> = { 17: 15.4, 16: 14.8, 15.4: 14.8 };

function whyTooSmall({ trial, evaluation }: ScleralEye): string | null {
  if (evaluation.limbalDots === "inside") return "Les points limbiques tombent sur la cornée";
  const touches = evaluation.limbalClearance === "touch" && !isLarge(trial.diameter);
  return touches ? `Contact limbique avec un Ø ${millimetresText(trial.diameter)}` : null;
}

function whyTooLarge({ evaluation }: ScleralEye): string | null {
  if (evaluation.limbalDots === "outside") return "Les points limbiques sont à plus de 0,5 mm du limbe";
  return evaluation.fluoBeyondLimbus ? "La fluo déborde au-delà du limbe" : null;
}

function retryWith(eye: ScleralEye, proposal: Proposal, diameter: Diameter) {
  const { shape, ref } = trialFor(eye.indication, diameter);
  proposal.lens = { ...proposal.lens, diameter, shape, ...UNTRIED_GEOMETRY };
  proposal.retrial = ref;
}

function enlarge(eye: ScleralEye, proposal: Proposal, reason: string) {
  const next = LARGER[eye.trial.diameter];
  if (!next) {
    proposal.advice.push({
      id: "diameter-max",
      level: "priority",
      title: "Diamètre trop petit",
      detail: `${reason}, et 17,0 mm est le plus grand diamètre : voir avec la consultation Norvel.`,
    });
    return;
  }
  retryWith(eye, proposal, next);
  proposal.advice.push({
    id: "diameter-up",
    level: "priority",
    source: SOURCES.team,
    title: `Diamètre trop petit : passer en ${millimetresText(next)}`,
    detail: `${reason}. Réessayer avec la ${proposal.retrial} avant de toucher à la clairance limbique ou à l'APS.`,
  });
}

function reduce(eye: ScleralEye, proposal: Proposal, reason: string) {
  const next = SMALLER[eye.trial.diameter];
  if (!next) {
    proposal.advice.push({
      id: "diameter-min",
      level: "priority",
      title: "Lentille trop grande",
      detail: `${reason}, et 14,8 mm est le plus petit diamètre : voir avec la consultation Norvel.`,
    });
    return;
  }
  retryWith(eye, proposal, next);
  proposal.advice.push({
    id: "diameter-down",
    level: "priority",
    title: `Lentille trop grande : passer en ${millimetresText(next)}`,
    detail: `${reason}. Une lentille trop grande aligne sa mi-périphérie sur le limbe : trop de clairance limbique, piqueté, rougeur. Réessayer avec la ${proposal.retrial}.`,
  });
}

/** True when nothing speaks against the diameter. Until then the rest of the geometry cannot be judged. */
export function settleDiameter(eye: ScleralEye, proposal: Proposal): boolean {
  const tooSmall = whyTooSmall(eye);
  const tooLarge = whyTooLarge(eye);
  // A diameter kept from another source than the trial set: no size up or down is known from it.
  if (!isMadeDiameter(eye.trial.diameter)) {
    proposal.advice.push({
      id: "diameter-unmade",
      level: "priority",
      title: "Diamètre hors gamme",
      detail: `Ø ${millimetresText(eye.trial.diameter)} mm : la gamme VevUder se fait en ${MADE_DIAMETERS_TEXT}. Choisir le Ø de la lentille posée.`,
    });
  } else if (tooSmall && tooLarge) {
    proposal.advice.push({
      id: "diameter-conflict",
      level: "info",
      title: "Diamètre : observations contradictoires",
      detail:
        "Les points limbiques et la fluo indiquent des sens opposés : recentrer la lentille à la main et recontrôler.",
    });
  } else if (tooSmall) enlarge(eye, proposal, tooSmall);
  else if (tooLarge) reduce(eye, proposal, tooLarge);
  else return true;

  proposal.advice.push({
    id: "wait-diameter",
    level: "info",
    title: "Le reste après le bon diamètre",
    detail:
      "Ne pas changer les courbes limbiques ni l'APS avant d'avoir le bon diamètre : les corrections n'auraient pas d'effet sur la zone observée.",
  });
  return false;
}
