import { formatNumber } from "@/domain/numbers";
import type { Side } from "@/domain/side";
import { joinPresent } from "@/domain/text";
import type { TopographyDifference, TreatmentZone } from "./difference";

/** One line of what a difference map shows. */
export interface ReadingRow {
  label: string;
  value: string;
  detail: string;
  alert?: boolean;
}

export const NO_VALUE = "—";
export const ZONE_EDGE_DETAIL = "limite où l'écart repasse par 0";

/** A shift under this many millimetres has no direction. */
const MIN_SHIFT = 0.1;

export const signedDioptres = (value: number | null): string =>
  value === null ? NO_VALUE : `${formatNumber(value, 2, { signed: true })} D`;

export const diameterText = (disc: { diameter: number } | null): string =>
  disc ? `Ø ${formatNumber(disc.diameter, 1)} mm` : NO_VALUE;

/** "0,52 mm en nasal supérieur", or "0,04 mm (centrée)". The nose is to the right of a right eye's map. */
export function centrationText({ center, decentration }: TreatmentZone, side: Side): string {
  const nasal = side === "OD" ? center.x : -center.x;
  const directions = joinPresent(
    [
      Math.abs(nasal) >= MIN_SHIFT && (nasal > 0 ? "nasal" : "temporal"),
      Math.abs(center.y) >= MIN_SHIFT && (center.y > 0 ? "supérieur" : "inférieur"),
    ],
    " ",
  );
  return `${formatNumber(decentration)} mm ${directions ? `en ${directions}` : "(centrée)"}`;
}

export function comparisonRows(diff: TopographyDifference, side: Side): ReadingRow[] {
  const { centralChange, zone, ring, coverage } = diff;
  return [
    { label: "Effet central", value: signedDioptres(centralChange), detail: "moyenne sur les 2 mm centraux" },
    {
      label: "Zone de traitement",
      value: diameterText(zone),
      detail: zone ? ZONE_EDGE_DETAIL : "effet central trop faible ou limite introuvable",
    },
    { label: "Décentrement", value: zone ? centrationText(zone, side) : NO_VALUE, detail: "" },
    {
      label: (centralChange ?? 0) > 0 ? "Anneau d'aplatissement" : "Anneau de cambrure",
      value: signedDioptres(ring?.value ?? null),
      detail: ring ? `vers ${formatNumber(ring.radius, 1)} mm du centre` : "non détecté",
    },
    {
      label: "Zone comparée",
      value: `r ≤ ${formatNumber(coverage, 1)} mm`,
      detail: "mesurée sur les deux cartes",
    },
  ];
}
