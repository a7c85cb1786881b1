import type { RawMeasures } from "../measures/measures";
import { type LensRecord, type ParameterValues, parameterValues } from "../record/lens-record";
import { firstLensComputer, type LensOptions } from "./first-lens";
import { model_parameters } from "./model-parameters";

/** The few values to fix for `compute_first_lens` to give this lens back, found greedily. */
export function minimal_fixed_parameters(
  modelId: string,
  measures: RawMeasures,
  lens: Pick<LensRecord, "parameters">,
  options: LensOptions = {},
): ParameterValues {
  const wanted = parameterValues(lens.parameters);
  const ofModel = model_parameters(modelId);
  const names = Object.keys(wanted).filter((name) => ofModel.includes(name));
  const firstLens = firstLensComputer(modelId, measures, options);

  /** Null when the lens cannot be computed with these values fixed. */
  function attempt(fixed: ParameterValues) {
    const first = firstLens(fixed).lens;
    if (!first) return null;
    const got = parameterValues(first.parameters);
    return { fixed, differences: names.filter((name) => !(Math.abs(got[name] - wanted[name]) <= 1e-6)) };
  }

  let best = attempt({});
  while (best) {
    const { fixed, differences } = best;
    const attempts = differences.flatMap((name) => attempt({ ...fixed, [name]: wanted[name] }) ?? []);
    if (attempts.length === 0) return fixed;
    best = attempts.reduce((a, b) => (b.differences.length < a.differences.length ? b : a));
  }
  return {};
}
