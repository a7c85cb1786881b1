import { finiteOrNull, formatNumber, MINUS } from "@/domain/numbers";
import { meanK } from "../measures/keratometry";
import {
  type ConePosition,
  type ExpressMeasures,
  normalise_measures,
  type RawMeasures,
} from "../measures/measures";
import { atCornea, minusFormRefraction } from "../measures/optics";
import { type LensParameter, PARAM, type ParameterValues } from "../record/lens-record";
import { round_to_decimals } from "../record/rounding";

/** What the laboratory makes, by full parameter name, in the order of the lens's parameters. */
export const VANTOR_K_RANGES: Readonly<
  Record<string, { min: number; max: number; step: number; label: string }>
> = {
  [PARAM.baseCurve]: { min: 5.1, max: 8.5, step: 0.05, label: "Ro" },
  [PARAM.sphere]: { min: -30, max: 5, step: 0.25, label: "Sph" },
  [PARAM.totalDiameter]: { min: 9.6, max: 10.4, step: 0.2, label: "Ø" },
};

/** The offset is added to the mean K. */
export const CONES: Readonly<Record<ConePosition, { offset: number; label: string; shortLabel: string }>> = {
  centered: { offset: 0.1, label: "Centré (moins de 1,5 mm)", shortLabel: "cône centré" },
  decentered: { offset: -0.1, label: "Décentré (plus de 1,5 mm)", shortLabel: "cône décentré" },
};

export const MISSING_KERATOMETRY = "Kératométrie manquante (Kf et Ks).";

const DEFAULT_DIAMETER = 10;

/** The power of a tear surface of radius 1 mm. */
const TEAR_POWER = 336;

/** The nearest value on the parameter's grid. */
export function snapToVantorK(name: string, value: number): number {
  const step = VANTOR_K_RANGES[name]?.step;
  return round_to_decimals(step ? round_to_decimals(round_to_decimals(value / step, 6), 0) * step : value, 2);
}

function baseCurveFromCone(measures: ExpressMeasures): number | null {
  const mean = meanK(measures);
  if (mean === null || !measures.conePosition) return null;
  return snapToVantorK(PARAM.baseCurve, mean + CONES[measures.conePosition].offset);
}

function rangeProblem({ name, value }: LensParameter): string | null {
  const { min, max, label } = VANTOR_K_RANGES[name];
  if (value >= min && value <= max) return null;
  return `${label} ${formatNumber(value)} hors de la gamme Vantor K (${formatNumber(min)} à ${formatNumber(max)}).`;
}

type VantorKResult = { parameters: LensParameter[]; error: null } | { parameters: null; error: string };

export function vantor_k_lens(raw: RawMeasures, given: ParameterValues = {}): VantorKResult {
  const measures = normalise_measures(raw);
  if (measures.kFlat === null || measures.kSteep === null)
    return { parameters: null, error: MISSING_KERATOMETRY };

  const baseCurve = finiteOrNull(given[PARAM.baseCurve]) ?? baseCurveFromCone(measures);
  if (baseCurve === null) {
    return {
      parameters: null,
      error: "Indiquez la position du cône (centré ou décentré) : elle fixe le Ro.",
    };
  }
  const power =
    atCornea(minusFormRefraction(measures).sphere) + TEAR_POWER / measures.kFlat - TEAR_POWER / baseCurve;
  const parameters = [
    { name: PARAM.baseCurve, value: baseCurve },
    { name: PARAM.sphere, value: finiteOrNull(given[PARAM.sphere]) ?? snapToVantorK(PARAM.sphere, power) },
    { name: PARAM.totalDiameter, value: finiteOrNull(given[PARAM.totalDiameter]) ?? DEFAULT_DIAMETER },
  ];
  const error = parameters.map(rangeProblem).find(Boolean);
  return error ? { parameters: null, error } : { parameters, error: null };
}

/** The rule with this eye's numbers in it. Null without both K values and the cone's position. */
export function vantor_k_explanation(raw: RawMeasures): string | null {
  const measures = normalise_measures(raw);
  const mean = meanK(measures);
  const baseCurve = baseCurveFromCone(measures);
  if (mean === null || baseCurve === null || !measures.conePosition) return null;

  const { offset, shortLabel } = CONES[measures.conePosition];
  const term = `${offset < 0 ? MINUS : "+"} ${formatNumber(Math.abs(offset))}`;
  return (
    `Règle Tavrelis, ${shortLabel} : Ro = Km ${term} = ${formatNumber(mean)} ${term} → ${formatNumber(baseCurve)} ; ` +
    `Ø ${formatNumber(DEFAULT_DIAMETER)} ; Sph = sphère à la cornée + 336/Kf − 336/Ro.`
  );
}
