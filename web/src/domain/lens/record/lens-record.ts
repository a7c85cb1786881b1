import { asArray, isObject } from "@/domain/json";
import { isFiniteNumber } from "@/domain/numbers";
import { PARAMETERS, type ParameterKey } from "./parameter-table";

export interface LensParameter {
  /** "lens:param:" followed by the parameter's key. */
  name: string;
  value: number;
}

/** A contact lens, as the platform, the cache and every calculator know it. */
export interface LensRecord {
  type: string;
  model: string;
  material?: string | null;
  color?: string | null;
  parameters: LensParameter[];
}

/** Values by full parameter name. */
export type ParameterValues = Record<string, number>;

const PREFIX = "lens:param:";

/** The full name of every parameter, by key: `PARAM.sphere` is "lens:param:sphere". */
export const PARAM = Object.fromEntries(Object.keys(PARAMETERS).map((key) => [key, PREFIX + key])) as {
  readonly [Key in ParameterKey]: `lens:param:${Key}`;
};

/** The key of a name given with or without its prefix. */
export const parameterKey = (name: string): string =>
  name.startsWith(PREFIX) ? name.slice(PREFIX.length) : name;

/** The full name of a name given with or without its prefix. */
export const parameterName = (key: string): string => PREFIX + parameterKey(key);

const isParameter = (entry: unknown): entry is LensParameter =>
  isObject(entry) && typeof entry.name === "string" && isFiniteNumber(entry.value);

/** The well-formed entries of a stored or received parameter list. */
export const readParameters = (list: unknown): LensParameter[] =>
  asArray(list)
    .filter(isParameter)
    .map(({ name, value }) => ({ name, value }));

/** The finite values of a list, by name. Of two entries with one name the later wins. */
export function parameterValues(parameters: readonly LensParameter[] | null | undefined): ParameterValues {
  const values: ParameterValues = {};
  for (const { name, value } of readParameters(parameters)) values[name] = value;
  return values;
}

export const parameterList = (values: ParameterValues): LensParameter[] =>
  Object.entries(values).map(([name, value]) => ({ name, value }));

/** The value of one parameter, named with or without its prefix. Null when the list lacks it. */
export const parameterValue = (
  parameters: readonly LensParameter[] | null | undefined,
  name: string,
): number | null => parameterValues(parameters)[parameterName(name)] ?? null;

/** The lens with these values set: parameters it holds keep their place, new ones come last. */
export const withParameters = <Lens extends Pick<LensRecord, "parameters">>(
  lens: Lens,
  values: ParameterValues,
): Lens => ({ ...lens, parameters: parameterList({ ...parameterValues(lens.parameters), ...values }) });
