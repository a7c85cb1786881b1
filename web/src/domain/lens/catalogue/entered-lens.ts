import { finiteOrNull } from "@/domain/numbers";
import { type LensParameter, PARAM } from "../record/lens-record";
import { parameter_label } from "../record/parameter-display";
import { round_to_decimals } from "../record/rounding";
import {
  between_steps_problem,
  check_parameter_value,
  steep_order_problem,
  written_problem,
} from "./parameter-bounds";
import { parameter_groups } from "./parameter-groups";

/** What a form holds, by full parameter name. */
export type EnteredValues = Readonly<Record<string, number | null | undefined>>;

/** Myopia control is a tick box: left alone, it is off. */
const entered = (values: EnteredValues, name: string): number | null =>
  finiteOrNull(values[name]) ?? (name === PARAM.favor_myopia_control ? 0 : null);

function filledParameters(id: string, values: EnteredValues, isStaff: boolean): LensParameter[] {
  const { main, secondary } = parameter_groups(id, isStaff);
  return [...main, ...secondary].flatMap((name) => {
    const value = entered(values, name);
    return value === null ? [] : [{ name, value }];
  });
}

/**
 * Why the entered lens cannot be ordered: missing main parameters, then values that cannot be made or that
 * the lens would not keep as typed, then a steep radius flatter than its flat one.
 */
export function lens_problems(id: string, values: EnteredValues, isStaff = false): string[] {
  const missing = parameter_groups(id).main.filter((name) => entered(values, name) === null);
  const problems = missing.length > 0 ? [`À saisir : ${missing.map(parameter_label).join(", ")}`] : [];
  for (const { name, value } of filledParameters(id, values, isStaff)) {
    const check = check_parameter_value(id, name, value);
    if (check?.level === "error") problems.push(`${parameter_label(name)} : ${check.message.toLowerCase()}`);
    else {
      const unmade = written_problem(name, value) ?? between_steps_problem(id, name, value);
      if (unmade) problems.push(unmade);
    }
  }
  const crossed = steep_order_problem(filledParameters(id, values, isStaff));
  if (crossed) problems.push(crossed);
  return problems;
}

/** The parameter list of the entered lens, main parameters first. */
export const lens_parameters_for = (id: string, values: EnteredValues, isStaff = false): LensParameter[] =>
  filledParameters(id, values, isStaff).map(({ name, value }) => ({
    name,
    value: round_to_decimals(value, 2),
  }));
