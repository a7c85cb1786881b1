import type { RingShape, SectorAxis, TreatmentFamily, ZoneQuality } from "@/domain/topography";
import type { AnswersTo, Question } from "../questions";

export const ORTHOK_COMPLAINTS = {
  vl: "Vision de loin",
  vp: "Vision de près",
  vi: "Vision intermédiaire",
  halos: "Halos",
  discomfort: "Inconfort",
  loss: "Perte de lentilles",
} as const;

export const CARE_QUESTIONS = {
  kps: {
    label: "Kératite ponctuée",
    choices: { central: "Centrale", peripheral: "Périphérique", diffuse: "Diffuse" },
  },
  product: { label: "Produit d'entretien", choices: { oxidant: "Oxydant", multipurpose: "Multifonction" } },
  deproteinization: {
    label: "Déprotéinisation",
    choices: { weekly: "Hebdomadaire", monthly: "Mensuelle", occasional: "Occasionnelle", never: "Jamais" },
  },
  insertionDrops: {
    label: "Produit de pose",
    choices: {
      lacrivex: "Lacrivex",
      preservativeFree: "Sans conservateur ou unidose",
      bottle: "Autre flacon",
      none: "Aucun",
    },
  },
  removal: { label: "Retrait", choices: { manual: "Manuel", suction: "Ventouse" } },
} as const;

export interface Questionnaire extends AnswersTo<typeof CARE_QUESTIONS> {
  nights?: number;
  complaints?: Partial<Record<keyof typeof ORTHOK_COMPLAINTS, boolean>>;
  corneaHealthy?: boolean;
}

export const CONTROL_TIME = {
  label: "Contrôle",
  choices: { morning: "Matin", afternoon: "Après-midi" },
} as const;
export type ControlTime = keyof typeof CONTROL_TIME.choices;

export const DIAMETER_STATUS = {
  label: "ØT",
  choices: { correct: "Correct", tooBig: "Trop grand", tooSmall: "Trop petit" },
} as const;
export const DIAMETER_CHANGES = [0.2, 0.4, 0.6, 0.8, 1] as const;

export interface DiameterAnswer {
  status: keyof typeof DIAMETER_STATUS.choices;
  change: number;
}

export const diameterChangeLabel = ({ status }: DiameterAnswer): string =>
  status === "tooBig" ? "Diminuer de" : "Augmenter de";

const DIRECTIONS = {
  0: "0°",
  45: "45°",
  90: "90° (haut)",
  135: "135°",
  180: "180°",
  225: "225°",
  270: "270° (bas)",
  315: "315°",
};

export const DECENTRATION: Question = { label: "Décentrement", choices: DIRECTIONS };
export const RING_AXIS: Question = { label: "Moins marqué dans l'axe", choices: DIRECTIONS };
export const RING: Question<RingShape> = {
  label: "Anneau rouge",
  choices: { uniform: "Uniforme", weaker: "Moins marqué (parenthèse)", incomplete: "Incomplet" },
};
export const DEGREE: Question = { label: "Degré", choices: { 1: "1", 2: "2" } };
export const RANK: Question = { label: "Optimisation", choices: { 1: "1re", 2: "2e" } };

export interface CenteringAnswer {
  acceptable: boolean;
  degree: 1 | 2;
  /** Unanswered when the difference map does not reach the ring. */
  ring?: RingShape;
  doubleRing?: boolean;
  decentration?: SectorAxis;
  ringAxis?: SectorAxis;
  fluoShowsToricity?: boolean;
}

export interface ZoneAnswer {
  zone: ZoneQuality | "circularUnderCorrection";
  degree: 1 | 2;
  withKps?: boolean;
  veryTightFluo?: boolean;
}

const MYOPIA_ZONES = {
  correct: "Correcte",
  small: "Petite",
  redIsland: "Îlot central rouge",
  underCorrection: "Sous-correction centrale",
  blueIsland: "Îlot central bleu",
};

const ZONES: Record<TreatmentFamily, Question["choices"]> = {
  vmxm: MYOPIA_ZONES,
  vmxh: { correct: "Correcte", blueIsland: "Îlot bleu central" },
  duruzuzodo: { ...MYOPIA_ZONES, circularUnderCorrection: "Sous-correction circulaire, fluo au centre" },
};

export const zoneQuestion = (family: TreatmentFamily): Question => ({
  label: "Zone centrale",
  choices: ZONES[family],
});

/**
 * The most nights a lens under control can have been worn when its first fitting is not dated: two years,
 * which no night lens is kept beyond (it is renewed every year).
 */
export const LONGEST_WEAR = { nights: 730, text: "2 ans de port" } as const;

/** The titles of the form's groups and the labels of its other fields, which its summary repeats. */
export const ORTHOK_LABELS = {
  nights: "Nuits portées",
  proposedToric: "Géométrie torique proposée",
  tltChange: "ΔTLT central > 8 µm",
  diameter: "Diamètre",
  centering: "Centrage du traitement et anneau rouge",
  acceptable: "Centrage acceptable",
  doubleRing: "Anneau rouge double",
  fluoShowsToricity: "L'image fluo montre une toricité",
  zone: "Qualité de la zone de traitement",
  withKps: "Avec kératite ponctuée",
  veryTightFluo: "Image fluo très serrée (Tavrelis)",
  completeBearing: "Zone d'appui complète autour du lac",
} as const;

export interface OrthoKAnswers {
  controlTime: ControlTime;
  proposedToric: boolean;
  /** The central tear layer changes by more than 8 µm. */
  tltChange: boolean;
  questionnaire: Questionnaire;
  diameter: DiameterAnswer;
  /** A group that the fitter has changed is no longer filled from the difference map. */
  touched: { centering: boolean; zone: boolean };
  centering: CenteringAnswer;
  zone: ZoneAnswer;
  completeBearing?: boolean;
  rank: 1 | 2;
}
