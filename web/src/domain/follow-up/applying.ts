import {
  between_steps_problem,
  check_parameter_value,
  type LensRecord,
  parameter_label,
  parameter_step,
  parameterValues,
} from "@/domain/lens";
import { formatNumber } from "@/domain/numbers";
import { lensDifferences } from "./changes";
import type { ToolChanges } from "./optimisation";

const usedLists = (tools: ToolChanges | undefined) =>
  Object.entries(tools ?? {})
    .filter(([, changes]) => changes && changes.length > 0)
    .sort(([a], [b]) => a.localeCompare(b));

/** Whether these tools' changes are those already applied to the visit: applying them again changes nothing. */
export const sameToolChanges = (
  proposed: ToolChanges | undefined,
  applied: ToolChanges | undefined,
): boolean => JSON.stringify(usedLists(proposed)) === JSON.stringify(usedLists(applied));

/** A value of a proposed lens that its model is not made in, and why, as "Sph −32,75 : hors fabrication : minimum −25". */
export interface UnmadeChange {
  name: string;
  text: string;
}

/** Why the proposed lens cannot be applied: each value that it changes and that its model is not made in. */
export function unmadeChanges(controlled: LensRecord, proposed: LensRecord): UnmadeChange[] {
  const values = parameterValues(proposed.parameters);
  return Object.keys(lensDifferences(controlled, proposed)).flatMap((name) => {
    const value = values[name] ?? 0;
    const check = check_parameter_value(proposed.model, name, value);
    if (check?.level !== "error") {
      const between = between_steps_problem(proposed.model, name, value);
      return between ? [{ name, text: between }] : [];
    }
    const shown = formatNumber(value, parameter_step(name) < 1 ? 2 : 0);
    return [{ name, text: `${parameter_label(name)} ${shown} : ${check.message.toLowerCase()}` }];
  });
}
