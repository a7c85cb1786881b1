import type { OverRefraction } from "../control-entry";
import { axisGap } from "../crossed-cylinders";
import { round2 } from "../deltas";
import type { ControlTime } from "./answers";

interface WeightingInput {
  M: number;
  C: number;
  power: "M" | "H";
  lensToric: boolean;
  proposedToric: boolean;
  diameterOld: number;
  diameterNew: number;
  keratoAxis: number;
  overRefraction: Omit<OverRefraction, "add">;
  controlTime: ControlTime;
  topo: { decentered: boolean; centralIsland: "red" | "blue" | "none" };
  fluoTltChangeGt8: boolean;
  override?: { weight: number; reason: string };
  internalAstigmatism?: { cyl: number; axis: number };
}

export interface Weighting {
  /** The share of the over-refraction that goes into the next lens: 0, 0.5 or 1. */
  weight: number;
  M: number;
  C: number;
  messages: string[];
  /** The cylinder of the over-refraction cannot go into this lens: the fitter or the assistance decides. */
  referred: boolean;
}

/** What the cornea gives back between the morning and the afternoon, D. */
const DAILY_REGRESSION = 0.5;

const isAlong = (a: number, b: number) => axisGap(a, b) <= 15;
const isAcross = (a: number, b: number) => axisGap(a, b) >= 75;

/** The more the next lens's fit differs, the less today's refraction says about it. */
function weightOf(input: WeightingInput): number {
  const growth = round2(input.diameterNew - input.diameterOld);
  const { decentered, centralIsland } = input.topo;
  if (growth > 0.5 || growth < -0.3 || input.lensToric !== input.proposedToric || decentered) return 0;
  return centralIsland !== "none" || input.fluoTltChangeGt8 ? 0.5 : 1;
}

function weighSphere({ M, power, overRefraction, controlTime }: WeightingInput, weight: number): number {
  const morning = controlTime === "morning" ? DAILY_REGRESSION : 0;
  return power === "H"
    ? M + overRefraction.sphere * weight - morning
    : Math.max(0, M - (overRefraction.sphere - morning) * weight);
}

function weighCylinder(
  input: WeightingInput,
  weight: number,
): Pick<Weighting, "C" | "messages" | "referred"> {
  const { C, keratoAxis, internalAstigmatism: internal } = input;
  const { cyl, axis } = input.overRefraction;
  const refused = (message: string) => ({ C, messages: [message], referred: true });
  const kept = { C, messages: [], referred: false };
  const along = isAlong(axis, keratoAxis);

  if (along || isAcross(axis, keratoAxis)) {
    if (input.lensToric) return { ...kept, C: C + (along ? -cyl : cyl) * weight };
    if (cyl >= -0.75 || input.proposedToric) return kept;
    return refused(
      "Le cylindre de la réfraction complémentaire ne peut pas être compensé avec cette géométrie, contacter l'assistance technique.",
    );
  }
  if (cyl === 0) return kept;
  return internal && isAlong(internal.axis, axis) && round2(Math.abs(cyl - internal.cyl)) <= 0.5
    ? refused("L'astigmatisme interne ne peut pas être corrigé en orthokératologie.")
    : refused(
        "Astigmatisme résiduel incohérent avec les données d'entrée, contacter l'assistance technique.",
      );
}

/** M (or H) and C once the over-refraction is taken into account, as far as it can be trusted. */
export function weighOverRefraction(input: WeightingInput): Weighting {
  const weight = input.override?.weight ?? weightOf(input);
  if (weight > 0) return { weight, M: weighSphere(input, weight), ...weighCylinder(input, weight) };
  const reason = input.override?.reason ?? "variation de Ø, changement de géométrie ou traitement décentré";
  return {
    weight,
    M: input.M,
    C: input.C,
    messages: [`Réfraction complémentaire non prise en compte (${reason}).`],
    referred: false,
  };
}
