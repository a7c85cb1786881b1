import { model_label } from "@/domain/lens";
import { type Adjustments, adjustmentLabels, type Chip, numberChip } from "./adjustments";
import { correctionOf, isOrthoK, type OrthoKSpec, type SimulationSpec } from "./spec";

/** A radius, followed by its steep counterpart when that differs. */
const radiusPair = (label: string, flat: number, steepLabel: string, steep: number) => [
  numberChip(label, flat),
  ...(Math.abs(flat - steep) > 1e-9 ? [numberChip(steepLabel, steep)] : []),
];

function orthoKRows(spec: OrthoKSpec): Chip[] {
  const { p } = spec;
  const correction = correctionOf(spec);
  return [
    ...radiusPair("K", p.K, "K'", p.Kp),
    numberChip(correction, p[correction]),
    ...(p.C > 0 ? [numberChip("C", p.C)] : []),
    ...radiusPair("P", p.P, "P'", p.Pp),
  ];
}

/** The main parameters of a lens, then the complements that the adjustments call for. */
export function summaryRows(spec: SimulationSpec, adjustments?: Adjustments): Chip[] {
  const diameter = numberChip("ØT", spec.p.diameter, 1);
  if (isOrthoK(spec)) return [...orthoKRows(spec), diameter];
  const complements = adjustments ? adjustmentLabels(spec, adjustments) : [];
  return [...radiusPair("r0", spec.p.r0, "r'0", spec.p.r0s), diameter, ...complements];
}

export function specTitle(spec: SimulationSpec): string {
  if (spec.model) return model_label(spec.model);
  return isOrthoK(spec) ? spec.kind.toUpperCase() : "Rigide";
}
