import { formatNumber } from "../numbers";
import { hasSettled, referenceThickness, SETTLING, sagChange, targetClearance } from "./clearance";
import { landingText, stepText } from "./labels";
import { clampStep } from "./lens";
import { type Rule, SOURCES } from "./proposal";
import type { Evaluation } from "./record";

const centralClearance: Rule = (eye, { advice, lens }) => {
  const { trial, evaluation } = eye;
  if (evaluation.centralClearance == null || trial.sag === null) return;
  const reading = `${evaluation.centralClearance} µm pour une cible d'environ ${targetClearance(trial)} µm`;
  const change = sagChange(eye);
  if (change === 0) {
    advice.push({
      id: "central-ok",
      level: "ok",
      title: "Clairance centrale conforme",
      detail: `${reading}.`,
    });
    return;
  }
  const thickness = referenceThickness(trial);
  // The target is the trial lens's thickness, less what the lens has sunk once settled.
  const basis = hasSettled(trial)
    ? `les ${thickness} µm de la lentille d'essai, après tassement de ${SETTLING.depth} µm`
    : `rapport 1:1 avec les ${thickness} µm de la lentille d'essai`;
  lens.sag = trial.sag + change;
  advice.push({
    id: "central",
    level: "action",
    source: SOURCES.guide,
    title: `Flèche ${trial.sag} → ${lens.sag} µm (${formatNumber(change, 0, { signed: true })})`,
    detail: `Clairance centrale ${reading} (${basis}).`,
  });
};

function whyDualSag({ fluoPattern, decentration, debris }: Evaluation): string | null {
  if (fluoPattern === "oval") return "Fluo ovale : l'atterrissage scléral n'est pas uniforme";
  if (decentration && decentration !== "none") return "Lentille décentrée";
  return debris ? "Débris dans le réservoir" : null;
}

const dualSag: Rule = ({ trial, evaluation }, { advice, lens }) => {
  const why = whyDualSag(evaluation);
  if (!why) return;
  const added = trial.dualSag > 0 ? 100 : 300;
  const stepBefore = lens.apsV;
  lens.dualSag = trial.dualSag + added;
  lens.apsV = clampStep(stepBefore + added / 100);
  advice.push({
    id: "dual sag",
    level: evaluation.fluoPattern === "oval" ? "priority" : "action",
    source: `${SOURCES.team} · ${SOURCES.training}`,
    title:
      trial.dualSag > 0
        ? `Double flèche ${trial.dualSag} → ${lens.dualSag} µm`
        : `Ajouter ${added} µm de Double flèche`,
    detail:
      `${why}. La flèche retenue devient le méridien peu profond (${lens.sag ?? "?"} µm), le profond = +${lens.dualSag} µm. ` +
      `On aplatit l'APS vertical d'un pas par 100 µm de Double flèche : ${stepText(stepBefore)} → ${stepText(lens.apsV)}.`,
  });
};

const LANDING_FAULTS = {
  heel: {
    step: -1,
    finding: "Compression au talon (vaisseaux blanchis, rougeur au retrait) : APS trop plat",
  },
  toe: {
    step: 1,
    finding:
      "Compression à la pointe (blanchiment sous le bord, tissu qui recouvre le bord) : APS trop cambré",
  },
  edgeLift: {
    step: -1,
    finding: "Soulèvement du bord (fluo qui passe sous le bord, fuite sous la paupière inférieure)",
  },
} as const;

const MERIDIANS = [
  { name: "horizontal", question: "landingH", parameter: "apsH" },
  { name: "vertical", question: "landingV", parameter: "apsV" },
] as const;

const landing: Rule = ({ evaluation }, { advice, lens }) => {
  for (const { name, question, parameter } of MERIDIANS) {
    const answer = evaluation[question];
    if (!answer || answer === "aligned") continue;
    const { step, finding } = LANDING_FAULTS[answer];
    const before = lens[parameter];
    lens[parameter] = clampStep(before + step);
    advice.push({
      id: `aps-${name}`,
      level: "action",
      source: SOURCES.training,
      title: `APS ${name} : ${stepText(before)} → ${stepText(lens[parameter])}`,
      detail: `${finding} → ${step > 0 ? "aplatir" : "cambrer"} d'un pas (30 µm).`,
    });
  }
};

const reboundRedness: Rule = ({ evaluation }, { advice }) => {
  if (!evaluation.reboundRedness || evaluation.landingH === "heel" || evaluation.landingV === "heel") return;
  advice.push({
    id: "rebound",
    level: "info",
    source: SOURCES.training,
    title: "Rougeur au retrait",
    detail: "Chercher une compression au talon (vaisseaux blanchis) : elle indique un APS trop plat.",
  });
};

const toricLanding: Rule = (_eye, { advice, lens }) => {
  if (lens.apsH === lens.apsV) return;
  advice.push({
    id: "aps-toric",
    level: "info",
    source: SOURCES.guide,
    title: `APS torique : ${landingText(lens)}`,
    detail: "Noter l'axe des repères (méridien plat) pour la commande.",
  });
};

const limbalClearance: Rule = ({ evaluation: { limbalClearance: seen } }, { advice }) => {
  if (seen === "touch" || seen === "low") {
    advice.push({
      id: "limbal-low",
      level: "action",
      source: SOURCES.training,
      title: "Clairance limbique insuffisante",
      detail:
        "Viser 50 à 100 µm (le guide américain dit 75 à 125 µm) : un contact limbique favorise bulles et néovascularisation. Demander plus de clairance limbique à la consultation Norvel.",
    });
  } else if (seen === "high") {
    advice.push({
      id: "limbal-high",
      level: "action",
      title: "Clairance limbique excessive",
      detail:
        "Au-delà de 100 µm, les débris entrent dans le réservoir et le limbe souffre (moins d'oxygène). Demander moins de clairance limbique à la consultation Norvel.",
    });
  }
};

/** For a lens of the right diameter. Each works on the lens as those before it left it. */
export const GEOMETRY_RULES: readonly Rule[] = [
  centralClearance,
  dualSag,
  landing,
  reboundRedness,
  toricLanding,
  limbalClearance,
];
