import type { TreatmentFamily } from "@/domain/topography";
import { round2 } from "../deltas";
import type { CenteringAnswer, DiameterAnswer, Questionnaire, ZoneAnswer } from "./answers";
import type { Curves, OrthoKLens } from "./lens";

/** The step of every adjustment of K and P. */
export const STEP = 0.05;

export interface FitInput {
  family: TreatmentFamily;
  /**
   * The lens engine ties this lens's power to K the hyperopia way: a hyperopia lens, or a lens for myopia
   * control whose power the engine gives by the sphere, on an eye that is not myopic.
   */
  hyperopicPower: boolean;
  lens: OrthoKLens;
  toric: boolean;
  keratoAxis: number;
  /** Kf − Ks, mm. */
  kFlatMinusSteep: number;
  /** M and C after the weighting, and the sphere of the over-refraction. */
  refraction: { M: number; C: number; sphere: number };
  questionnaire: Questionnaire;
  diameter: DiameterAnswer;
  /** `toricPossible` is null without keratometry. */
  centering: CenteringAnswer & { toricPossible: boolean | null };
  zone: ZoneAnswer;
  completeBearing?: boolean;
  optimisationRank: 1 | 2;
  tavrelis: boolean;
}

export type Deltas = Partial<Curves>;

/** What one analysis, of the centring or of the zone, asks for. */
export interface Finding {
  deltas?: Deltas[];
  message?: string;
  /** The message asks for a change that these rules do not give: another model, an answer, the assistance. */
  referred?: boolean;
  /** In place of the weighted one. */
  M?: number;
  /** Complement of the optical zone, mm. */
  complOzo?: number;
  /** Complement of the tear layer at the end of the first radius, µm. */
  complTltR1?: number;
}

/** A finding that hands the decision to the fitter or to the technical assistance. */
export const referral = (message: string): Finding => ({ message, referred: true });

export interface DiameterDecision {
  diameter: number;
  /** The change is large enough to upset the rest: K, M and P wait for the next control. */
  hold: boolean;
  /** Reduced by more than half a millimetre. */
  muchSmaller: boolean;
}

/**
 * The new diameter stays within 10 to 11.6 mm; a lens already beyond keeps its own rather than move against
 * the answer.
 */
export function decideDiameter(current: number, { status, change }: DiameterAnswer): DiameterDecision {
  if (status === "tooSmall") {
    const diameter = Math.max(current, Math.min(11.6, round2(current + change)));
    return { diameter, hold: change > 0.5, muchSmaller: false };
  }
  if (status !== "tooBig") return { diameter: current, hold: false, muchSmaller: false };
  const diameter = Math.min(current, Math.max(10, round2(current - change)));
  return { diameter, hold: change > 0.3, muchSmaller: round2(current - diameter) > 0.5 };
}
