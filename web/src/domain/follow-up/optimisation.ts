import {
  apply_edit,
  type LensRecord,
  made_value_problem,
  PARAM,
  parameterValues,
  type RawMeasures,
  round_to_decimals,
  withParameters,
} from "@/domain/lens";
import { type PerSide, SIDES } from "@/domain/side";
import { type Change, lensDifferences } from "./changes";

/** In the order they apply. Power comes before fit, so that a new base curve carries the new sphere along. */
const TOOL_LABELS = { rigid: "puissance", lrpg: "adaptation", vmx: "VMX", soft: "adaptation et puissance" };

export type ToolKey = keyof typeof TOOL_LABELS;
export type ToolChanges = Partial<Record<ToolKey, readonly Change[]>>;

const TOOLS = Object.keys(TOOL_LABELS) as ToolKey[];

/** How the lens of a control was changed. The eye's lens is always `applyOptimisation` of it. */
export interface Optimisation {
  /** The lens as controlled. */
  before: LensRecord;
  tools?: ToolChanges;
  /** Retouches by hand, applied after the tools. */
  manual?: readonly Change[];
  /** ISO time. */
  appliedAt?: string;
}

/** The ortho-K tool decides all of these, including those it leaves as they are: none may follow another. */
const ORTHOK_FIT: readonly string[] = [
  PARAM.kParameter,
  PARAM.steepKParameter,
  PARAM.pParameter,
  PARAM.steepPParameter,
  PARAM.mParameter,
  PARAM.hParameter,
  PARAM.cParameter,
];

const applyChanges = (lens: LensRecord, changes: readonly Change[], measures: RawMeasures): LensRecord =>
  changes.reduce(
    (edited, [name, value]) =>
      lens.model
        ? apply_edit(lens.model, measures, edited, name, value, { material: lens.material })
        : withParameters(edited, { [name]: round_to_decimals(value, 2) }),
    lens,
  );

function applyTool(lens: LensRecord, tool: ToolKey, changes: readonly Change[], measures: RawMeasures) {
  const edited = applyChanges(lens, changes, measures);
  if (tool !== "vmx") return edited;
  const proposed = { ...parameterValues(lens.parameters), ...Object.fromEntries(changes) };
  const fit = ORTHOK_FIT.filter((name) => name in proposed).map((name): Change => [name, proposed[name]]);
  // Put back by edits first, so that what had followed them, such as the optical zone, comes back too.
  return withParameters(applyChanges(edited, fit, measures), Object.fromEntries(fit));
}

const usedTools = (tools: ToolChanges | undefined) => TOOLS.filter((tool) => tools?.[tool]?.length);

export const hasToolChanges = (tools: ToolChanges | undefined): boolean => usedTools(tools).length > 0;

/**
 * What a control hands back to be applied: the eyes with changes, and the eyes optimised before whose answers
 * no longer ask for any, with none, so that their lens goes back to the one controlled.
 */
export function toolsToApply(
  proposed: PerSide<ToolChanges | undefined>,
  optimised: PerSide<boolean>,
): PerSide<ToolChanges> {
  const handed: PerSide<ToolChanges> = {};
  for (const side of SIDES) {
    const tools = proposed[side];
    if (tools && hasToolChanges(tools)) handed[side] = tools;
    else if (optimised[side]) handed[side] = {};
  }
  return handed;
}

/** The optimised lens: `before`, then each tool's changes, then the retouches, with what depends on them. */
export function applyOptimisation(
  { before, tools, manual }: Optimisation,
  measures: RawMeasures,
): LensRecord {
  if (!Array.isArray(before.parameters)) return before;
  const proposed = usedTools(tools).reduce(
    (lens, tool) => applyTool(lens, tool, tools?.[tool] ?? [], measures),
    before,
  );
  return applyChanges(proposed, manual ?? [], measures);
}

/** The retouches with this one last, in place of an earlier one of the same parameter. */
export const setRetouch = (manual: readonly Change[] | undefined, name: string, value: number): Change[] => [
  ...(manual ?? []).filter(([retouched]) => retouched !== name),
  [name, value],
];

/**
 * The retouches of a record once `name` is retouched to `value` on `lens`, the record's lens as the fitter sees
 * it: what depends on the parameter follows it from the values in view. The retouch goes last, in place of an
 * earlier one of the same parameter; a parameter that the list, replayed in that order, would give another
 * value than it follows to, is retouched to that value after it. Such a retouch may itself move what depends
 * on it, as M moves the cylinder of a toric ortho-K lens: the list is replayed again until every value is the
 * one in view.
 */
export function retouchedOn(
  record: Optimisation,
  lens: LensRecord,
  [name, value]: Change,
  measures: RawMeasures,
): Change[] {
  const wanted = parameterValues(applyChanges(lens, [[name, value]], measures).parameters);
  let manual = setRetouch(record.manual, name, value);
  for (let round = 0; round <= Object.keys(wanted).length; round++) {
    const replayed = parameterValues(applyOptimisation({ ...record, manual }, measures).parameters);
    const astray = Object.entries(wanted).filter(
      ([other, followed]) => Math.abs((replayed[other] ?? 0) - followed) > 1e-6,
    );
    if (astray.length === 0) break;
    manual = astray.reduce((list, [other, followed]) => setRetouch(list, other, followed), manual);
  }
  return manual;
}

/** Sorts the earlier retouches: one is dropped when the new tools propose another value for its parameter. */
export function keepRetouches(
  earlier: Optimisation | null | undefined,
  next: Optimisation,
  measures: RawMeasures,
): { manual: Change[]; dropped: string[] } {
  if (!earlier?.manual?.length) return { manual: [], dropped: [] };
  const [was, now] = [earlier, next].map((record) => applyOptimisation({ ...record, manual: [] }, measures));
  const changed = { ...lensDifferences(was, now), ...lensDifferences(now, was) };
  return {
    manual: earlier.manual.filter(([name]) => !(name in changed)),
    dropped: earlier.manual.map(([name]) => name).filter((name) => name in changed),
  };
}

/** A retouch that the lens is no longer made with, and the values it would give that are not made. */
export interface UnmadeRetouch {
  retouch: Change;
  problems: string[];
}

/**
 * Of the retouches of a record, in their order, those that leave a lens its model is made in. One that would
 * move a value out, such as a sphere that follows a flatter r0 over a new proposal, is left out with why.
 */
export function madeRetouches(
  record: Optimisation,
  measures: RawMeasures,
): { manual: Change[]; unmade: UnmadeRetouch[] } {
  const manual: Change[] = [];
  const unmade: UnmadeRetouch[] = [];
  let lens = applyOptimisation({ ...record, manual: [] }, measures);
  for (const retouch of record.manual ?? []) {
    const retouched = applyChanges(lens, [retouch], measures);
    const values = parameterValues(retouched.parameters);
    const problems = Object.keys(lensDifferences(lens, retouched)).flatMap(
      (name) => made_value_problem(retouched.model, name, values[name]) ?? [],
    );
    if (problems.length > 0) unmade.push({ retouch, problems });
    else {
      manual.push(retouch);
      lens = retouched;
    }
  }
  return { manual, unmade };
}

export function optimisationLabel({ tools, manual }: Optimisation): string {
  const labels = usedTools(tools).map((tool) => TOOL_LABELS[tool]);
  const retouched = Boolean(manual?.length);
  if (labels.length === 0) return retouched ? "Lentille retouchée à la main" : "Lentille optimisée";
  return `Lentille optimisée : ${labels.join(", ")}${retouched ? ", retouchée à la main" : ""}`;
}
