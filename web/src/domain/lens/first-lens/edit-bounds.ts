import { formatNumber } from "@/domain/numbers";
import { made_value_problem, unrounded_value_problem, written_problem } from "../catalogue/parameter-bounds";
import type { RawMeasures } from "../measures/measures";
import { type LensParameter, type LensRecord, parameterValues, readParameters } from "../record/lens-record";
import { parameter_label } from "../record/parameter-display";
import { apply_edit, recompute_after_edit } from "./edits";
import type { LensOptions } from "./first-lens";

/**
 * Of an edit of `name` to `value` that gave the parameters `after`, why the lens cannot be made: the value
 * outside its model's range, between the sizes a soft lens is made in, or finer than the lens is written,
 * else a parameter that moved with it outside its own. Null when it can be made.
 * A parameter that did not move is left to the order, so that a lens already outside can still be mended.
 */
export function edit_range_problem(
  modelId: string,
  before: readonly LensParameter[],
  after: readonly LensParameter[] | null | undefined,
  name: string,
  value: number,
): string | null {
  const own = made_value_problem(modelId, name, value) ?? written_problem(name, value);
  if (own) return own;
  const held = parameterValues(before);
  const followers = readParameters(after).flatMap((moved) =>
    moved.name === name || held[moved.name] === moved.value
      ? []
      : (made_value_problem(modelId, moved.name, moved.value) ?? []),
  );
  if (followers.length === 0) return null;
  return `${parameter_label(name)} ${formatNumber(value, 2, { trim: true })} donnerait ${followers.join(", ")}`;
}

/**
 * Why a lens may not take this value, before it is taken: as `edit_range_problem`, on the lens that the edit
 * gives. "recompute" recomputes what depends on the parameter from the measures, as an edit of a calculation
 * does; "follow" moves it by as much, as a retouch in a control does. A refusal of the engine is left to the
 * edit, which says it.
 */
export function edit_refusal(
  lens: Pick<LensRecord, "model" | "parameters"> & { type?: string | null },
  measures: RawMeasures,
  name: string,
  value: number,
  how: "recompute" | "follow",
  options: LensOptions = {},
): string | null {
  const after =
    how === "follow"
      ? apply_edit(lens.model, measures, lens, name, value, options).parameters
      : recompute_after_edit(lens.model, measures, lens, name, value, options).lens?.parameters;
  const own = unrounded_value_problem(lens.model, name, value) ?? written_problem(name, value);
  if (own || !after) return own;
  // The edit brings the value to the engine's step, where it has one: that value is the one the lens is made in.
  const kept = parameterValues(after)[name] ?? value;
  return edit_range_problem(lens.model, lens.parameters, after, name, kept);
}
