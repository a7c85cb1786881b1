import { formatNumber } from "@/domain/numbers";
import { PARAM, parameterName } from "../record/lens-record";
import { parameter_step } from "../record/parameter-display";
import { round_to_decimals } from "../record/rounding";
import { catalogue_entry } from "./catalogue";
import type { ParameterBounds } from "./data/rows";

const DEFAULT_BOUNDS: Record<string, ParameterBounds> = {
  [PARAM.cylinderAxis]: { min: 0, max: 180, step: 1 },
  [PARAM.addition]: { min: 0, max: 4, step: 0.25 },
};

const MAX_CHOICES = 60;
const SLACK = 1e-9;

const parameter_bounds = (id: string, name: string): ParameterBounds =>
  catalogue_entry(id)?.bounds[parameterName(name)] ?? DEFAULT_BOUNDS[parameterName(name)] ?? {};

export const parameter_step_for = (id: string, name: string): number =>
  parameter_bounds(id, name).step ?? parameter_step(name);

/** The values that a picker offers. Null when they are unknown or too many to list. */
export function parameter_choices(id: string, name: string): number[] | null {
  const { min, max, step, minWarning, maxWarning, minError, maxError } = parameter_bounds(id, name);
  // 5 to 25 stands for "any diameter": it is neither a range to offer nor the origin of the steps.
  const placeholder = min === 5 && max === 25;
  const lower = minError ?? minWarning ?? (placeholder ? undefined : min);
  const upper = maxError ?? maxWarning ?? (placeholder ? undefined : max);
  if (!step || lower === undefined || upper === undefined) return null;

  const base = placeholder ? 0 : (min ?? 0);
  const choices: number[] = [];
  for (let k = Math.ceil((lower - base) / step - SLACK); base + k * step <= upper + SLACK; k++) {
    choices.push(round_to_decimals(base + k * step, 2));
  }
  return choices.length > 0 && choices.length <= MAX_CHOICES ? choices : null;
}

interface ParameterCheck {
  level: "error" | "warning";
  message: string;
}

const breach = (level: ParameterCheck["level"], text: string, limit: number): ParameterCheck => ({
  level,
  message: `${text} ${formatNumber(limit, 2, { trim: true })}`,
});

/** An error when the lens cannot be made with this value, a warning when it is unusual, else null. */
export function check_parameter_value(id: string, name: string, value: number): ParameterCheck | null {
  const bounds = parameter_bounds(id, name);
  const { minWarning = -Infinity, maxWarning = Infinity } = bounds;
  const lowest = bounds.minError ?? bounds.min ?? -Infinity;
  const highest = bounds.maxError ?? bounds.max ?? Infinity;

  if (value < lowest) return breach("error", "Hors fabrication : minimum", lowest);
  if (value > highest) return breach("error", "Hors fabrication : maximum", highest);
  if (value < minWarning) return breach("warning", "Inhabituel : en dessous de", minWarning);
  if (value > maxWarning) return breach("warning", "Inhabituel : au-dessus de", maxWarning);
  return null;
}
