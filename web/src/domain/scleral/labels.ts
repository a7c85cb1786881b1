import { formatNumber } from "../numbers";
import { DIAMETERS, type Geometry } from "./lens";

export const INDICATION_LABELS = {
  keratoconus: "Kératocône",
  ocularSurface: "Maladie de la surface oculaire",
  regular: "Cornée régulière (amétropie)",
  postGraft: "Greffe de cornée",
  postRefractive: "Après chirurgie réfractive",
  marginalDegeneration: "Dégénérescence marginale pellucide",
} as const;
export type Indication = keyof typeof INDICATION_LABELS;

export const STAGE_LABELS = {
  delivery: "À la livraison",
  hours: "Après 4 h de port",
  week: "1 semaine",
  month: "1 mois",
  quarter: "3 mois",
  year: "Annuel",
} as const;
export type ControlStage = keyof typeof STAGE_LABELS;

const LANDING_LABELS = {
  aligned: "Aligné",
  heel: "Talon comprimé",
  toe: "Pointe comprimée",
  edgeLift: "Bord soulevé",
} as const;

/** The questions of an evaluation that take one answer from a list, with each answer's label. */
export const ANSWER_LABELS = {
  comfort: { good: "Bon", fair: "Moyen", poor: "Inconfort" },
  limbalDots: { on: "Sur le limbe", inside: "Sur la cornée", outside: "À plus de 0,5 mm" },
  limbalClearance: {
    touch: "Contact",
    low: "Faible (< 50 µm)",
    ok: "Bonne (50–100 µm)",
    high: "Excessive (> 100 µm)",
  },
  fluoPattern: { uniform: "Uniforme", oval: "Ovale" },
  landingH: LANDING_LABELS,
  landingV: LANDING_LABELS,
  decentration: { none: "Centrée", inferior: "Décentrée en bas", other: "Décentrée (autre)" },
  flexure: { no: "Pas de flexion", yes: "La lentille fléchit" },
  rotationDir: { left: "Vers la gauche", right: "Vers la droite" },
} as const;
export type Question = keyof typeof ANSWER_LABELS;
export type Answer<Q extends Question> = keyof (typeof ANSWER_LABELS)[Q];

export const SHAPE_LABELS = { prolate: "Prolate", oblate: "Oblate" } as const;

export const MATERIAL_LABELS = { XO: "Boston XO (Dk 100)", XO2: "Boston XO2 (Dk 141)" } as const;

export const millimetresText = (length: number): string => formatNumber(length, 1);

/** "14,8, 15,4, 16,0 et 17,0 mm": the diameters the lens is made in. */
export const MADE_DIAMETERS_TEXT = `${DIAMETERS.slice(0, -1).map(millimetresText).join(", ")} et ${millimetresText(DIAMETERS[DIAMETERS.length - 1])} mm`;

export const powerText = (power: number): string => formatNumber(power, 2, { signed: true });

export function stepText(step: number): string {
  if (step === 0) return "Standard";
  return step > 0 ? `Plat ${step}` : `Cambré ${-step}`;
}

export const landingText = ({ apsH, apsV }: Geometry): string =>
  apsH === apsV ? stepText(apsH) : `H ${stepText(apsH)} / V ${stepText(apsV)}`;
