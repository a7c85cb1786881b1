import type { Side } from "../side";
import { sagChange } from "./clearance";
import { settleDiameter } from "./diameter-rule";
import { GEOMETRY_RULES } from "./geometry-rules";
import { type OrderLens, orderFromTrial } from "./lens";
import { isZero } from "./power";
import { additionRule, powerRule } from "./power-rules";
import { type Proposal, type Rule, SOURCES } from "./proposal";
import type { Evaluation, ScleralEye, VevuderRecord } from "./record";

const RELIABLE_WEAR_MINUTES = 240;

const FINDINGS = [
  "limbalDots",
  "limbalClearance",
  "fluoPattern",
  "landingH",
  "landingV",
  "decentration",
  "comfort",
  "acuity",
] as const;

export const hasFindings = (evaluation: Evaluation): boolean =>
  FINDINGS.some((finding) => evaluation[finding]) ||
  evaluation.centralClearance != null ||
  !isZero(evaluation.overRef);

/** Null until the fitter has said which eye is the dominant one. */
export const dominanceOf = ({ dominantEye }: VevuderRecord, side: Side): boolean | null =>
  dominantEye && dominantEye === side;

/** The lens on the eye, with the options already chosen for its order. */
function startingLens({ trial, order }: ScleralEye): OrderLens {
  const lens = trial.lens ?? orderFromTrial(trial);
  const { material, wettingCoat, centralStiffening, centerThickness, zurudIvuri } = order ?? lens;
  return { ...lens, material, wettingCoat, centralStiffening, centerThickness, zurudIvuri };
}

const wearTime: Rule = ({ trial }, { advice }) => {
  if (trial.wearMinutes === null || trial.wearMinutes >= RELIABLE_WEAR_MINUTES) return;
  advice.push({
    id: "wear",
    level: "info",
    source: SOURCES.team,
    title: "Recontrôler après 4 h de port",
    detail:
      "La lentille s'enfonce de 100 à 200 µm dans la journée : le contrôle fiable se fait après au moins 4 h de port.",
  });
};

const discomfort: Rule = ({ trial, evaluation: { comfort } }, { advice }) => {
  if (!trial.lens || !comfort || comfort === "good") return;
  advice.push({
    id: "comfort",
    level: comfort === "poor" ? "action" : "info",
    source: SOURCES.training,
    title: comfort === "poor" ? "Inconfort" : "Confort moyen",
    detail:
      "Sensation de bord : soulèvement du bord ; pression soulagée au retrait : compression au talon ; effet de succion, retrait difficile : compression à la pointe ; vision qui se trouble en cours de port : débris dans le réservoir.",
  });
};

const verdict: Rule = (eye, { advice }) => {
  const somethingToDo = advice.some(({ level }) => level === "priority" || level === "action");
  // A wrong clearance raises no advice while the trial's sag is unknown, and is no less wrong.
  if (somethingToDo || sagChange(eye) !== 0 || !hasFindings(eye.evaluation)) return;
  advice.push({
    id: "fit-ok",
    level: "ok",
    source: SOURCES.guide,
    title: eye.trial.lens ? "Lentille conforme" : "Adaptation conforme",
    detail: eye.trial.lens
      ? "Rien à changer : la lentille portée convient."
      : "Commander la géométrie de la lentille d'essai avec la puissance de la sur-réfraction.",
  });
};

/** What the evaluation of the lens on an eye calls for, and the lens that results. */
export function adviseEye(eye: ScleralEye, dominant: boolean | null): Proposal {
  const proposal: Proposal = { advice: [], lens: startingLens(eye), retrial: null };
  const rightDiameter = settleDiameter(eye, proposal);
  if (rightDiameter) for (const rule of GEOMETRY_RULES) rule(eye, proposal);
  powerRule(eye, proposal);
  additionRule(eye, proposal, dominant);
  wearTime(eye, proposal);
  discomfort(eye, proposal);
  if (rightDiameter) verdict(eye, proposal);
  return proposal;
}
