import type { ParameterKey } from "../../record/parameter-table";

interface ModelRow {
  label: string;
  main: ParameterKey[];
  secondary?: ParameterKey[];
  staff?: ParameterKey[];
}

/** Models by key. */
export type ModelRows = Record<string, ModelRow>;

export interface ParameterBounds {
  /** The limits of the entry field. */
  min?: number;
  max?: number;
  step?: number;
  /** Outside these the value is unusual. */
  minWarning?: number;
  maxWarning?: number;
  /** Outside these the lens cannot be made. */
  minError?: number;
  maxError?: number;
}

/** For each parameter, its sets of bounds and the blank-separated keys of the models that use each. */
export type BoundsRows = Partial<Record<ParameterKey, { bounds: ParameterBounds; models: string }[]>>;

/** The keys of a blank-separated list. */
export const keysOf = (list: string): string[] => list.trim().split(/\s+/);
