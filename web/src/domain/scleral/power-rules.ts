import type { Refraction } from "../lens";
import { millimetresText, powerText } from "./labels";
import {
  combinedPower,
  frontToricPower,
  isZero,
  minusCylinder,
  normalAxis,
  sphericalPower,
  toQuarter,
} from "./power";
import { type Advice, type Proposal, type Rule, SOURCES } from "./proposal";
import type { Evaluation, ScleralEye } from "./record";

const SIGNIFICANT_CYLINDER = 0.5;

const refractionText = ({ sphere, cylinder, axis }: Refraction): string =>
  cylinder ? `${powerText(sphere)} (${powerText(cylinder)}) ${axis}°` : powerText(sphere);

function refineWornToric(worn: Refraction, overRef: Refraction, { advice, lens }: Proposal) {
  Object.assign(lens, combinedPower(worn, overRef));
  if (isZero(overRef)) return;
  advice.push({
    id: "rx-toric",
    level: "action",
    source: SOURCES.guide,
    title: `Torique avant : ${refractionText(worn)} → ${refractionText(lens)}`,
    detail:
      "Puissance de la lentille portée combinée à la sur-réfraction. Si les repères ont tourné, corriger l'axe (règle LARS) avant de commander.",
  });
}

/** Left add, right subtract. */
const larsAxis = (axis: number, { rotation, rotationDir }: Evaluation): number =>
  normalAxis(axis + (rotationDir === "right" ? -1 : 1) * (rotation ?? 0));

function larsText({ rotation, rotationDir }: Evaluation): string {
  if (rotation == null) {
    return "Notez la rotation des repères d'une lentille d'essai à APS torique pour corriger l'axe (règle LARS).";
  }
  const way = rotationDir === "right" ? "droite → on retranche" : "gauche → on ajoute";
  return `Axe corrigé de la rotation des repères (règle LARS : ${rotation}° vers la ${way}).`;
}

/** A cylinder over a scleral lens is only ordered once flexure and an uneven landing are ruled out. */
function cylinderAdvice(cylinder: number, evaluation: Evaluation): Omit<Advice, "level"> {
  const { flexure, landingH, landingV } = evaluation;
  const uniform = [landingH, landingV].every((landing) => !landing || landing === "aligned");
  if (!flexure) {
    return {
      id: "cyl-check",
      source: `${SOURCES.guide} · ${SOURCES.team}`,
      title: `Cylindre ${powerText(cylinder)} à la sur-réfraction`,
      detail:
        "Avant de le commander : kératométrie sur la lentille (flexion ?), répétabilité du cylindre, et vérifier qu'il ne compense pas un décentrement (coma).",
    };
  }
  if (flexure === "yes" && uniform) {
    return {
      id: "cyl-flex",
      title: "Renfort central (+100 µm d'épaisseur)",
      detail:
        "La lentille fléchit et l'appui est uniforme : demander le Renfort central niveau 1 plutôt qu'un cylindre.",
    };
  }
  if (flexure === "yes") {
    return {
      id: "cyl-flex-toric-aps",
      title: "APS torique contre la flexion",
      detail:
        "La lentille fléchit et l'appui n'est pas uniforme : régler l'APS méridien par méridien, sans cylindre.",
    };
  }
  if (uniform) {
    const detail = `Pas de flexion, appui uniforme. ${larsText(evaluation)}`;
    return { id: "cyl-front-toric", title: "Torique avant", detail };
  }
  return {
    id: "cyl-toric-aps-first",
    title: "APS torique d'abord",
    detail:
      "Pas de flexion mais appui non uniforme : commander l'APS torique, noter la rotation, refaire la sur-réfraction ; si le cylindre persiste, torique avant + APS torique.",
  };
}

export const powerRule: Rule = ({ trial, evaluation }, proposal) => {
  const overRef = minusCylinder(evaluation.overRef);
  if (trial.lens?.cylinder) return refineWornToric(trial.lens, overRef, proposal);

  const { advice, lens } = proposal;
  Object.assign(lens, sphericalPower(trial.power, overRef));
  if (Math.abs(overRef.cylinder) < SIGNIFICANT_CYLINDER) return;

  const remedy = cylinderAdvice(overRef.cylinder, evaluation);
  advice.push({ ...remedy, level: "action" });
  if (remedy.id === "cyl-flex") lens.centralStiffening = true;
  if (remedy.id === "cyl-front-toric") {
    Object.assign(lens, frontToricPower(trial.power, overRef), { axis: larsAxis(overRef.axis, evaluation) });
  }
};

export function additionRule(eye: ScleralEye, { advice, lens }: Proposal, dominant: boolean | null) {
  if (eye.trial.lens?.addition) return;
  Object.assign(lens, { addition: 0, nearZone: null });
  if (!eye.multifocal || !eye.spectacleAdd) return;
  if (dominant === null) {
    advice.push({
      id: "mf-dominance",
      level: "action",
      title: "Multifocale : indiquer l'œil directeur",
      detail: "L'addition et la taille de la zone VP dépendent de l'œil directeur.",
    });
    return;
  }
  lens.addition = dominant ? Math.max(0, toQuarter(eye.spectacleAdd - 0.5)) : toQuarter(eye.spectacleAdd);
  lens.nearZone = dominant ? 1.5 : 2;
  const why = dominant
    ? "Œil directeur : addition lunettes − 0,50 pour l'intermédiaire, petite zone"
    : "Œil non directeur : addition lunettes pour le près, grande zone";
  advice.push({
    id: "mf",
    level: "info",
    title: `Multifocale : Add ${powerText(lens.addition)}, zone VP ${millimetresText(lens.nearZone)} mm`,
    detail: `${why}. La zone VP est décentrée en nasal-supérieur sur l'axe visuel par le laboratoire.`,
  });
}
