import { finiteOrNull } from "@/domain/numbers";
import type { LensParameter, ParameterValues } from "../record/lens-record";
import type { EngineEye } from "./eye";
import { OrvaneError } from "./orvane-error";

export interface LensInput {
  eye: EngineEye;
  /** The values that the fitter fixed. */
  params?: ParameterValues;
  modelId?: string;
  material?: string | null;
  preferences?: { solanceProgressiveBiometry?: boolean };
}

/** Read access to the nodes of a computation, by full name. */
export interface NodeValues {
  /** Rounded to the rule's step. */
  value: (name: string) => number;
  raw: (name: string) => number;
  /** The value, when the computation has such a node. */
  optional: (name: string) => number | undefined;
}

export interface Context extends NodeValues {
  eye: EngineEye;
  lensParams: ParameterValues;
  lens: LensInput;
  /** The parameter that the fitter has just changed. */
  lastUpdated: LensParameter | null;
}

export interface Rule {
  step?: number;
  /** Every node that `compute` reads. */
  dependsOn?: readonly string[];
  compute: (context: Context) => number;
}

/** Rules by the full name of what they compute. */
export type RuleSet = Readonly<Record<string, Rule>>;

/** What a rule returns to leave its parameter as it is. */
export const NO_VALUE = Number.POSITIVE_INFINITY;

export const constantRule = (value: number): Rule => ({ compute: () => value });

/** Rules for parameters that only the fitter sets, and that are 0 otherwise. */
export const fitterRules = (names: readonly string[]): RuleSet =>
  Object.fromEntries(
    names.map((name): [string, Rule] => [
      name,
      { compute: ({ lensParams }) => finiteOrNull(lensParams[name]) ?? 0 },
    ]),
  );

export function ruleIn(rules: RuleSet, name: string): Rule {
  if (!Object.hasOwn(rules, name)) throw new OrvaneError(`Can't create unknown parameter ${name}.`, 500);
  return rules[name];
}

/** The name of a quantity that rules pass to each other and that no lens stores. */
export const intermediate = (key: string): string => `lens:interparam:${key}`;
