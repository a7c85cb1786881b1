import { hundredths, isFiniteNumber } from "@/domain/numbers";
import {
  type ExpressMeasures,
  normalise_measures,
  type PalpebralTonus,
  type RawMeasures,
} from "../measures/measures";
import { minusFormRefraction, VERTEX_DISTANCE } from "../measures/optics";
import { OrvaneError } from "./orvane-error";

/** How a missing measurement is named to the fitter, for every member of the eye. */
const MEASUREMENT_LABELS = {
  sphere: "la sphère",
  cylinder: "le cylindre",
  refractionAxis: "l'axe de réfraction",
  addition: "l'addition",
  vertexDistance: "la DVO",
  visibleIrisDiameterAt30: "le DIV",
  kParameter: "le Kf",
  steepKParameter: "le Ks",
  eccentricity: "l'excentricité plate",
  steepEccentricity: "l'excentricité serrée",
  keratometryAxis: "l'axe kératométrique",
  myopiaControl: "le contrôle de la myopie",
  pupilDiameter: "le diamètre pupillaire",
  palpebralAperture: "l'ouverture palpébrale",
  upperEyelidPosition: "la position de la paupière supérieure",
  lowerEyelidPosition: "la position de la paupière inférieure",
  height: "la hauteur",
  palpebralTonus: "le tonus palpébral",
};

/** The rules read these two with a default: myopia control off, an eyelid of regular tonus. */
type Choice = "myopiaControl" | "palpebralTonus";

export type Measurement = Exclude<keyof typeof MEASUREMENT_LABELS, Choice>;

/** An eye as the rules read it, under the platform's names. The cylinder is in minus form. */
export type EngineEye = { [Key in Measurement]?: number | null } & {
  myopiaControl?: boolean;
  palpebralTonus?: `palpebral_tonus:${PalpebralTonus}`;
};

/** A measurement that a rule cannot do without. A rule may bring its own text for the failure. */
export function requireMeasurement(eye: EngineEye, key: Measurement, message?: string, status = 400): number {
  const value = eye[key];
  if (isFiniteNumber(value)) return value;
  throw new OrvaneError(
    message ?? `Calcul impossible : ${MEASUREMENT_LABELS[key]} n'est pas renseigné(e) pour cet œil.`,
    status,
  );
}

// Radii compare as whole hundredths.
const isToricCornea = ({ kFlat, kSteep }: ExpressMeasures) =>
  kFlat !== null && kSteep !== null && hundredths(kFlat) !== hundredths(kSteep);

/**
 * A missing refraction is plano, and a plus cylinder is transposed. The missing axis of a cylinder, or of a
 * cornea whose radii differ, stays absent, so that a lens made on it says so rather than takes 0: with
 * `axesAsZero`, for a choice of models that no axis leaves, it is 0 as the choice's rules read it. Other
 * missing measures stay absent.
 */
export function eye_from_measures(raw: RawMeasures, axesAsZero = false): EngineEye {
  const measures = normalise_measures(raw);
  const { sphere, cylinder, axis } = minusFormRefraction(measures);
  const values: Record<string, unknown> = {
    sphere,
    cylinder,
    refractionAxis: !axesAsZero && cylinder !== 0 && measures.axis === null ? null : axis,
    addition: measures.addition || null,
    vertexDistance: VERTEX_DISTANCE,
    visibleIrisDiameterAt30: measures.hvid,
    kParameter: measures.kFlat,
    steepKParameter: measures.kSteep,
    eccentricity: measures.eccentricity,
    steepEccentricity: measures.steepEccentricity ?? measures.eccentricity,
    keratometryAxis: measures.keratoAxis ?? (!axesAsZero && isToricCornea(measures) ? null : 0),
    myopiaControl: measures.myopiaControl,
    pupilDiameter: measures.pupilDiameter,
    palpebralAperture: measures.palpebralAperture,
    upperEyelidPosition: measures.upperEyelidPosition,
    lowerEyelidPosition: measures.lowerEyelidPosition,
    palpebralTonus: measures.palpebralTonus && `palpebral_tonus:${measures.palpebralTonus}`,
  };
  const eye: Record<string, unknown> = {};
  for (const key in values) if (values[key] !== null) eye[key] = values[key];
  return eye;
}

/** The visible iris diameter of an average eye, mm: what a lens is calculated with when none is measured. */
export const AVERAGE_IRIS_DIAMETER = 11.6;

/** The visible iris diameter, or that of an average eye. */
export const irisDiameter = (eye: EngineEye): number => eye.visibleIrisDiameterAt30 ?? AVERAGE_IRIS_DIAMETER;
