import { modelIdOf, out_of_range_text, PARAM, reservesHyperopia } from "@/domain/lens";
import { formatNumber, hundredths } from "@/domain/numbers";
import type { ConicCornea } from "./keratometry-cornea";
import { orthoKLabel } from "./simulator/models";
import { lensProblems } from "./simulator/ranges";
import {
  correctionOf,
  isOrthoK,
  type OrthoKSpec,
  type RigidSettings,
  type RigidSpec,
  type SimulationSpec,
} from "./spec";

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

/** A complement to order: its chip, and the lens parameter it is ordered as. */
interface Complement {
  chip: Chip;
  parameter: string;
  /** The trial lens's value of that parameter plus the proposed change: what the ordered lens is made with. */
  ordered: number;
}

const complement = (
  label: string,
  parameter: string,
  trial: number,
  change: number,
  decimals = 2,
  unit = "",
): Complement => ({
  chip: { label, value: formatNumber(change, decimals, { signed: true }) + unit },
  parameter,
  ordered: hundredths(trial + change),
});

// The four-curve designs draw both meridians with the flat one's complements.
function peripheralRadii({ complR1, complR2, complR3 }: RigidSettings, change: number, steep = false) {
  const radii = [
    ["r1", PARAM.peripheralRadius1, PARAM.steepPeripheralRadius1, complR1],
    ["r2", PARAM.peripheralRadius2, PARAM.steepPeripheralRadius2, complR2],
    ["r3", PARAM.peripheralRadius3, PARAM.steepPeripheralRadius3, complR3],
  ] as const;
  return radii.map(([label, flat, steepParameter, trial]) =>
    steep ? complement(`${label}s`, steepParameter, trial, change) : complement(label, flat, trial, change),
  );
}

/** Each complement a rigid lens is ordered with for the peripheral corrections, and its lens parameter. */
function rigidComplements({ kind, variant, toric, p }: RigidSpec, adjustments: Adjustments): Complement[] {
  const { periphFlat: flat, periphSteep: steep } = adjustments;
  const mean = (flat + steep) / 2;
  const alike = Math.abs(flat - steep) < 1e-9;
  switch (kind) {
    case "neriovantor":
    case "neriovantor-tor":
    case "neriozym":
      if (!toric || alike)
        return [complement("Exc cornée", PARAM.cornealEccentricity, p.complExcCornee, -mean)];
      return [
        complement("dég 0°", PARAM.edgeClearanceAt0, p.complDeg0, -100 * flat, 0, " µm"),
        complement("dég 90°", PARAM.edgeClearanceAt90, p.complDeg90, -100 * steep, 0, " µm"),
      ];
    case "nerioas": {
      const first = PARAM.peripheralRadiusEccentricity1;
      if (variant === "xl" || variant === "xlte") return [complement("Excr1", first, p.complExcR1, -mean)];
      // exc r1s is ordered as what the steep meridian takes off the flat one's complement: (−f) − (−s).
      const steepFirst = PARAM.steepPeripheralRadiusEccentricity1;
      return [
        complement("exc r1", first, p.complExcR1, -flat),
        ...(alike ? [] : [complement("exc r1s", steepFirst, p.complExcR1s, steep - flat)]),
      ];
    }
    case "solanceas":
      return [complement("dég r1", PARAM.edgeClearance, p.complDeg, -150 * mean, 0)];
    case "solanceds":
      return peripheralRadii(p, -2 * mean);
    case "solanceti":
      return [...peripheralRadii(p, -2 * flat), ...peripheralRadii(p, -2 * steep, true)];
    case "torvek":
      return [];
  }
}

/** The complements to order on a rigid lens for the peripheral corrections; none when its periphery is fixed. */
export const adjustmentLabels = (spec: RigidSpec, adjustments: Adjustments): Chip[] =>
  rigidComplements(spec, adjustments).map(({ chip }) => chip);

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

/**
 * Why the lens to order cannot be made, each value its model is not made in with the model's range as the order
 * sheet would refuse it: an optimised ortho-K lens's values with its new parameters, a rigid lens's own values
 * and then the complements to order on it.
 */
export function orderProblems(
  spec: SimulationSpec,
  adjustments: Adjustments,
  eyeSphere: number | null,
): string[] {
  if (isOrthoK(spec)) return lensProblems(adjustOrthoK(spec, adjustments, eyeSphere));
  const model = modelIdOf("rigid", spec.model);
  const complements = rigidComplements(spec, adjustments);
  const unmade = complements.flatMap(
    ({ chip, parameter, ordered }) => out_of_range_text(model, parameter, ordered, chip.label) ?? [],
  );
  return [
    ...lensProblems(
      spec,
      complements.map(({ parameter }) => parameter),
    ),
    ...unmade,
  ];
}
