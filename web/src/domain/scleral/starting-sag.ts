import type { MeasuredCornea } from "../fluorescein";
import { formatNumber, roundHalfUp, toRadians } from "../numbers";
import { mean } from "../topography/statistics";
import { millimetresText } from "./labels";
import { DIAMETERS, sagRange } from "./lens";

const SHORTEST_CHORD = 8;
const LONGEST_CHORD = 11.5;
const MERIDIANS = 36;
/** How fast the eye deepens beyond the measured chord, in µm for each millimetre of chord. */
const SAG_PER_MM = 400;
/** What the lens adds to the eye's own sag. */
const VAULT = 300;

/** The OCT sags, in µm, on which the lens stands as one of the sags that the maker makes, of any diameter. */
export const OCULAR_SAG_RANGE = {
  min: Math.min(...DIAMETERS.map((diameter) => sagRange(diameter).min)) - VAULT,
  max: Math.max(...DIAMETERS.map((diameter) => sagRange(diameter).max)) - VAULT,
};

/** The cornea's sag at a chord, over its meridians. */
export interface CornealSag {
  chord: number;
  mean: number;
  min: number;
  max: number;
}

/** At the longest chord that was measured all round. Null when that is too short to tell. */
export function cornealSag(cornea: Pick<MeasuredCornea, "sag" | "minCoverage">): CornealSag | null {
  const chord = Math.min(LONGEST_CHORD, Math.floor(4 * cornea.minCoverage) / 2);
  if (chord < SHORTEST_CHORD) return null;
  const sags = Array.from(
    { length: MERIDIANS },
    (_, index) => 1000 * cornea.sag(toRadians((360 * index) / MERIDIANS), chord / 2),
  ).filter(Number.isFinite);
  const average = mean(sags);
  if (average === null || sags.length < MERIDIANS / 2) return null;
  return {
    chord,
    mean: roundHalfUp(average),
    min: roundHalfUp(Math.min(...sags)),
    max: roundHalfUp(Math.max(...sags)),
  };
}

export const chordText = ({ chord }: CornealSag): string => formatNumber(chord, 1, { trim: true });

/** The sag of the first lens to try, and how it was found: from the OCT, else from the topography. */
export function startingSag(
  diameter: number,
  ocularSag: number | null,
  corneal: CornealSag | null,
): { sag: number; how: string } | null {
  if (ocularSag) return { sag: ocularSag + VAULT, how: `flèche oculaire OCT + ${VAULT} µm` };
  if (!corneal) return null;
  const ocular = 10 * roundHalfUp(roundHalfUp(corneal.mean + SAG_PER_MM * (diameter - corneal.chord)) / 10);
  return {
    sag: ocular + VAULT,
    how: `${corneal.mean} µm à ${chordText(corneal)} mm + ${SAG_PER_MM} µm/mm jusqu'à ${millimetresText(diameter)} mm + ${VAULT} µm`,
  };
}
