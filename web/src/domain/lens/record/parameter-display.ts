import { formatNumber } from "@/domain/numbers";
import { type LensParameter, parameterKey } from "./lens-record";
import { DISPLAYED_PARAMETERS, PARAMETERS } from "./parameter-table";

const DESCRIPTIONS = new Map(Object.entries(PARAMETERS));

export const DISPLAY_KEYS: readonly string[] = Object.keys(DISPLAYED_PARAMETERS);

/** Takes a name with or without its prefix. */
export const parameter_label = (name: string): string =>
  DESCRIPTIONS.get(parameterKey(name))?.label ?? parameterKey(name);

/** The general edit step. A model's bounds may set another: see `parameter_step_for`. */
export const parameter_step = (name: string): number => DESCRIPTIONS.get(parameterKey(name))?.step ?? 0.01;

/** A value as the fitter reads it on a lens: "7,8", "−0,25", "10". */
export function format_parameter_value(value: unknown): string {
  if (typeof value === "number") return formatNumber(value, 2, { trim: true });
  if (typeof value === "boolean") return value ? "Oui" : "Non";
  return String(value ?? "") || "—";
}

interface DisplayedParameter {
  label: string;
  value: string;
  key: string;
  raw: number;
}

const SHOWN_AT_ZERO = ["mParameter", "hParameter", "cParameter"];

/**
 * Whether a value says nothing of the lens: a zero that only means "none", or the axis of a cylinder of 0
 * (a spherical lens, whose axis is ordered no more than its cylinder), as `values` by key hold them.
 */
function saysNothing(key: string, value: number, values: ReadonlyMap<string, number>): boolean {
  const cylinder = values.get("cylinder");
  if (key === "cylinderAxis" && cylinder !== undefined) return cylinder === 0;
  return value === 0 && !SHOWN_AT_ZERO.includes(key);
}

/** The rows that describe a lens, in display order, without those that say nothing of it. */
export function displayed_parameters(
  parameters: readonly LensParameter[] | null | undefined,
): DisplayedParameter[] {
  const values = new Map<string, number>();
  for (const { name, value } of parameters ?? []) {
    if (value != null) values.set(parameterKey(name), value);
  }

  return DISPLAY_KEYS.flatMap((key) => {
    const raw = values.get(key);
    if (raw === undefined || saysNothing(key, raw, values)) return [];
    return [{ label: parameter_label(key), value: format_parameter_value(raw), key, raw }];
  });
}
