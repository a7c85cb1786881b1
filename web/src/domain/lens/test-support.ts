import { type LensParameter, parameterKey, parameterName } from "./record/lens-record";

/** An ordinary myopic eye with a little astigmatism. */
export const EYE = {
  kFlat: 7.8,
  kSteep: 7.6,
  keratoAxis: 0,
  eccentricity: 0.5,
  hvid: 11.5,
  sphere: -3,
  cylinder: -1,
  axis: 0,
};

/** A parameter list from values by key. */
export const listOf = (values: Record<string, number>): LensParameter[] =>
  Object.entries(values).map(([key, value]) => ({ name: parameterName(key), value }));

/** A lens's values by key. */
export const valuesOf = (lens: { parameters: LensParameter[] | null } | null): Record<string, number> =>
  Object.fromEntries((lens?.parameters ?? []).map(({ name, value }) => [parameterKey(name), value]));
