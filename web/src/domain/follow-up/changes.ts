import { type LensParameter, PARAM, type ParameterValues, parameterValues } from "@/domain/lens";
import { hundredths } from "@/domain/numbers";

/** A parameter's full name and its new value. */
export type Change = readonly [name: string, value: number];

type HasParameters = { parameters?: readonly LensParameter[] | null } | null | undefined;

/** Whether the two would read differently with two decimals. A missing value counts as 0. */
export const differs = (value: number, current: number | undefined): boolean =>
  hundredths(value) !== hundredths(current ?? 0);

/** The proposed values that change something, in the order given. */
export function changesFrom(
  current: ParameterValues,
  proposed: Record<string, number | undefined>,
): Change[] {
  return Object.entries(proposed).flatMap(([name, value]): Change[] =>
    value !== undefined && differs(value, current[name]) ? [[name, value]] : [],
  );
}

/** The earlier value of every parameter that the later lens changes, by name: 0 for one that it adds. */
export function lensDifferences(earlier: HasParameters, later: HasParameters): ParameterValues {
  const before = parameterValues(earlier?.parameters);
  const changed = Object.entries(parameterValues(later?.parameters)).filter(
    ([name, value]) => Math.abs(value - (before[name] ?? 0)) > 1e-6,
  );
  return Object.fromEntries(changed.map(([name]) => [name, before[name] ?? 0]));
}

export const lensesDiffer = (earlier: HasParameters, later: HasParameters): boolean =>
  Object.keys(lensDifferences(earlier, later)).length > 0;

/** A new diameter moves the base curve with it, so the base curve is restated even when it is to stay. */
export function fitChanges(current: ParameterValues, diameter: number, baseCurve: number): Change[] {
  const resized = changesFrom(current, { [PARAM.totalDiameter]: diameter });
  return resized.length > 0
    ? [...resized, [PARAM.baseCurve, baseCurve]]
    : changesFrom(current, { [PARAM.baseCurve]: baseCurve });
}
