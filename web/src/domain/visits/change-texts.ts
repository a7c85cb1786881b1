import { lensDifferences } from "../follow-up";
import { type LensRecord, parameter_label, parameterValues } from "../lens";
import { formatNumber } from "../numbers";

export const valueText = (value: number): string => formatNumber(value, 2, { trim: true });

/** "r0 7,8 → 7,9, Sph −2 → −1,5". Empty when no parameter moved. */
export function changesText(earlier: LensRecord, later: LensRecord): string {
  const now = parameterValues(later.parameters);
  return Object.entries(lensDifferences(earlier, later))
    .map(([name, was]) => `${parameter_label(name)} ${valueText(was)} → ${valueText(now[name])}`)
    .join(", ");
}
