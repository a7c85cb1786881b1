import { modelIdOf, reservesHyperopia } from "@/domain/lens";
import { formatNumber, hundredths } from "@/domain/numbers";
import type { ConicCornea } from "./keratometry-cornea";
import { orthoKLabel, orthoKRangeProblems } from "./simulator/models";
import { correctionOf, isOrthoK, type OrthoKSpec, type RigidSpec, type SimulationSpec } from "./spec";

/** The fitter's three corrections to the cornea that a lens was cut for. */
export interface Adjustments {
  central: number;
  periphFlat: number;
  periphSteep: number;
}

export const DEFAULT_ADJUSTMENTS: Adjustments = { central: 0, periphFlat: -0.1, periphSteep: 0.1 };

/** A labelled value, ready to show. */
export interface Chip {
  label: string;
  value: string;
}

/**
 * An ortho-K lens takes the corrections itself, its power following K as the lens engine ties them.
 * Steepening the central radius by c reduces the flattening a myopic reserve asks of the cornea: M rises
 * by 5c. A hyperopic reserve works the other way and falls by 5c: H, and the M of a lens that the engine
 * reserves by the eye's sphere, as a myopia-control lens on an eye that is not myopic. C, which both
 * meridians share, stays. `eyeSphere` is the sphere of the eye the lens is tried on. The values are to
 * order, on the grid of hundredths.
 */
export function adjustOrthoK(
  spec: OrthoKSpec,
  { central, periphFlat, periphSteep }: Adjustments,
  eyeSphere: number | null,
): OrthoKSpec {
  const { p } = spec;
  const correction = correctionOf(spec);
  const hyperopic = reservesHyperopia(modelIdOf("orthok", spec.model), eyeSphere) ?? correction === "H";
  const powerShift = (hyperopic ? -5 : 5) * central;
  return {
    ...spec,
    p: {
      ...p,
      K: hundredths(p.K - central),
      Kp: hundredths(p.Kp - central),
      [correction]: hundredths(p[correction] + powerShift),
      P: hundredths(p.P - periphFlat),
      Pp: hundredths(p.Pp - periphSteep),
    },
  };
}

/** Any other lens stays as it is, and is shown on a corrected cornea. */
export const adjustKeratometry = (
  k: ConicCornea,
  { central, periphFlat, periphSteep }: Adjustments,
): ConicCornea => ({
  kFlat: k.kFlat - central,
  kSteep: k.kSteep - central,
  axisFlat: k.axisFlat,
  excFlat: k.excFlat - periphFlat,
  excSteep: k.excSteep - periphSteep,
});

const complement = (label: string, value: number, decimals = 2, unit = ""): Chip => ({
  label,
  value: formatNumber(value, decimals, { signed: true }) + unit,
});

const peripheralRadii = (value: number, suffix = "") =>
  ["r1", "r2", "r3"].map((radius) => complement(radius + suffix, value));

/** The complements to order on a rigid lens for the peripheral corrections; none when its periphery is fixed. */
export function adjustmentLabels({ kind, variant, toric }: RigidSpec, adjustments: Adjustments): Chip[] {
  const { periphFlat: flat, periphSteep: steep } = adjustments;
  const mean = (flat + steep) / 2;
  const alike = Math.abs(flat - steep) < 1e-9;
  switch (kind) {
    case "neriovantor":
    case "neriovantor-tor":
    case "neriozym":
      if (!toric || alike) return [complement("Exc cornée", -mean)];
      return [complement("dég 0°", -100 * flat, 0, " µm"), complement("dég 90°", -100 * steep, 0, " µm")];
    case "nerioas":
      if (variant === "xl" || variant === "xlte") return [complement("Excr1", -mean)];
      // exc r1s is ordered as what the steep meridian takes off the flat one's complement: (−f) − (−s).
      return [complement("exc r1", -flat), ...(alike ? [] : [complement("exc r1s", steep - flat)])];
    case "solanceas":
      return [complement("dég r1", -150 * mean, 0)];
    case "solanceds":
      return peripheralRadii(-2 * mean);
    case "solanceti":
      return [...peripheralRadii(-2 * flat), ...peripheralRadii(-2 * steep, "s")];
    case "torvek":
      return [];
  }
}

export const numberChip = (label: string, value: number, decimals = 2): Chip => ({
  label,
  value: formatNumber(value, decimals),
});

/** What to order to obtain the optimised picture: new parameters for an ortho-K lens, else complements. */
export function orderChips(spec: SimulationSpec, adjustments: Adjustments, eyeSphere: number | null): Chip[] {
  if (!isOrthoK(spec)) return adjustmentLabels(spec, adjustments);
  const { p } = adjustOrthoK(spec, adjustments, eyeSphere);
  return (["K", "Kp", correctionOf(spec), "C", "P", "Pp"] as const).map((key) =>
    numberChip(orthoKLabel(key), p[key]),
  );
}

/** Why the new parameters of an optimised ortho-K lens cannot be made; none for other lenses, whose complements are not bounded. */
export const orderProblems = (
  spec: SimulationSpec,
  adjustments: Adjustments,
  eyeSphere: number | null,
): string[] => (isOrthoK(spec) ? orthoKRangeProblems(adjustOrthoK(spec, adjustments, eyeSphere)) : []);
