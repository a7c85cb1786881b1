import { formatNumber, hundredths, isFiniteNumber, tellingDecimals } from "@/domain/numbers";
import type { LensFamily } from "../record/lens-type";
import { round_half_away, round_to_decimals } from "../record/rounding";
import { normalise_measures, type RawMeasures } from "./measures";
import {
  cornealCylinder,
  cylinderAtCornea,
  minusFormRefraction,
  residualVector,
  vectorAxis,
  vectorCylinder,
} from "./optics";

type Maybe = number | null | undefined;

interface EccentricityCheck {
  messages: string[];
  /** The lens must not be ordered. */
  blocked: boolean;
}

const BLOCKED =
  "Une ou des excentricités sont négatives : vérifiez la kératométrie. La commande est bloquée.";
/** Eccentricities are given to the hundredth, and so is their difference. */
const LARGEST_DIFFERENCE = 0.15;

const ONE_NEGATIVE = "Une excentricité est négative : vérifiez la kératométrie. La commande reste possible.";

export function checkEccentricities(family: LensFamily | null, flat: Maybe, steep: Maybe): EccentricityCheck {
  const values = [flat, steep].filter(isFiniteNumber);
  const negatives = values.filter((value) => value < 0).length;
  if (negatives >= (family === "orthok" ? 1 : 2)) return { messages: [BLOCKED], blocked: true };
  if (family !== "orthok") return { messages: negatives > 0 ? [ONE_NEGATIVE] : [], blocked: false };

  // Judged as shown, to the hundredth: 0,2996 reads 0,30, which is within the norm.
  const shown = values.map(hundredths);
  const messages: string[] = [];
  if (shown.some((value) => value < 0.3)) {
    messages.push("Attention : une excentricité est inférieure à la norme (0,30).");
  }
  if (shown.some((value) => value > 0.7)) {
    messages.push("Attention : une excentricité est supérieure à la norme (0,70).");
  }
  if (shown.length === 2 && hundredths(Math.abs(shown[0] - shown[1])) > LARGEST_DIFFERENCE) {
    messages.push("Attention : la différence entre les deux excentricités dépasse 0,15.");
  }
  return { messages, blocked: false };
}

/**
 * An eccentricity as shown beside the checks above: to the hundredth, and a negative one, which they count as
 * such, with the decimals that keep it from reading as 0,00.
 */
export const eccentricityText = (value: number): string =>
  formatNumber(value, value < 0 ? tellingDecimals(value, 0, 2) : 2);

/** The text that forbids ordering a lens of this family on these eccentricities; null when none does. */
export function eccentricityBlock(family: LensFamily | null, flat: Maybe, steep: Maybe): string | null {
  const { messages, blocked } = checkEccentricities(family, flat, steep);
  return blocked ? messages[0] : null;
}

export interface InternalAstigmatism {
  cylinder: number;
  /** Whole degrees. Null when the cylinder has no direction. */
  axis: number | null;
  /** One dioptre or more. */
  alert: boolean;
}

/** The astigmatism that the cornea does not account for. Null without Kf, Ks and their axis. */
export function internalAstigmatism(measures: RawMeasures): InternalAstigmatism | null {
  const { sphere, cylinder, axis, kFlat, kSteep, keratoAxis } = normalise_measures(measures);
  if (kFlat === null || kSteep === null || keratoAxis === null) return null;

  const vector = residualVector(
    { cylinder: cylinderAtCornea(sphere ?? 0, cylinder ?? 0), axis: axis ?? 0 },
    { cylinder: cornealCylinder(kFlat, kSteep), axis: keratoAxis },
  );
  const residual = vectorCylinder(vector) + 0;
  if (!Number.isFinite(residual)) return null;
  const direction = vectorAxis(vector);
  return {
    cylinder: residual,
    axis: Number.isFinite(direction) ? round_half_away(direction) || 180 : null,
    alert: round_to_decimals(-residual, 2) >= 1,
  };
}

function axisRelation(gap: number): "direct" | "oblique" | "inverse" {
  if (gap < 30 || gap >= 150) return "direct";
  return gap >= 70 && gap < 110 ? "inverse" : "oblique";
}

/** Warnings about how the refraction and the cornea fit together, for ortho-K and rigid lenses. */
export function checkRefraction(
  refraction: { sphere?: Maybe; cylinder?: Maybe; axis?: Maybe },
  { kFlat, kSteep, axis }: { kFlat?: Maybe; kSteep?: Maybe; axis?: Maybe },
): string[] {
  const messages: string[] = [];
  const { sphere, cylinder } = refraction;
  const internal = internalAstigmatism({
    sphere,
    cylinder,
    axis: refraction.axis,
    kFlat,
    kSteep,
    keratoAxis: axis ?? 0,
  });
  // Judged as shown, to the hundredth: −0,752 reads −0,75, which can be corrected.
  if (internal && hundredths(internal.cylinder) < -0.75) {
    messages.push("Astigmatisme interne non corrigeable pouvant altérer la qualité de vision");
  }
  const relation = axisRelation(Math.abs((axis ?? 0) - minusFormRefraction(refraction).axis));
  if (relation !== "direct")
    messages.push(`Axes kératométrie/réfraction ${relation}s — vérifier l'adaptation`);
  return messages;
}
