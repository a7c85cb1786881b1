import { parameterName } from "@/domain/lens";
import { simulation_spec } from "./simulation-spec";
import type { SimulationSpec } from "./spec";

export const parametersOf = (values: Record<string, number>) =>
  Object.entries(values).map(([key, value]) => ({ name: parameterName(key), value }));

/** A lens for tests, from its model key and its values by parameter key. */
export function specOf(model: string, values: Record<string, number>, eyeAxis = 0): SimulationSpec {
  const spec = simulation_spec(parametersOf(values), model, eyeAxis);
  if (!spec) throw new Error(`${model} cannot be simulated`);
  return spec;
}
