import { decimalShift, formatNumber, placesProblem } from "@/domain/numbers";
import { lowerFirst } from "@/domain/text";
import { VANTOR_K_RANGES } from "../first-lens/vantor-k";
import { VANTOR_K } from "../models/calculable-models";
import { GRADED_RIGID_MODEL_IDS } from "../models/rigid/models";
import { SOFT_FAMILIES } from "../models/soft/families";
import { SOFT_MODELS } from "../models/soft/models";
import { type LensRecord, PARAM, parameterName, readParameters } from "../record/lens-record";
import { parameter_label, parameter_step } from "../record/parameter-display";
import { round_to_decimals } from "../record/rounding";
import { catalogue_entry } from "./catalogue";
import type { ParameterBounds } from "./data/rows";

const range = (min: number, max: number, names: readonly string[]): [string, ParameterBounds][] =>
  names.map((name) => [name, { min, max }]);

/**
 * Bounds for the parameters that a model's own table leaves open. Most are complements that the lens adds to
 * what its design computes, 0 when not given: their range is what keeps that design a lens.
 */
const EDGE_CLEARANCES = [PARAM.edgeClearance, PARAM.edgeClearanceAt0, PARAM.edgeClearanceAt90];

/**
 * µm of tears that a graded lens lays over its mid-periphery (a third of it) and its edge: the ±100 in which
 * the simulator moves it and proposes what to order ("dég 90°" −10 at its first setting), its zones' radii
 * finite all the way.
 */
const GRADED_BOUNDS: Record<string, ParameterBounds> = Object.fromEntries(range(-100, 100, EDGE_CLEARANCES));

const DEFAULT_BOUNDS: Record<string, ParameterBounds> = {
  [PARAM.cylinderAxis]: { min: 0, max: 180, step: 1 },
  [PARAM.addition]: { min: 0, max: 4, step: 0.25 },
  ...Object.fromEntries([
    // mm added to the back optical zone. Down to the 5 mm myopia-control zone cut from the widest base zone
    // computed for an ortho-K lens (7.3 mm); up to where the third zone of a four-zone rigid lens of 8 mm
    // would reach its edge.
    ...range(-2.3, 0.3, [
      PARAM.backOpticalZoneDiameter,
      PARAM.backFlatOpticalComplementaryDiameter,
      PARAM.backSteepOpticalComplementaryDiameter,
    ]),
    // mm added to the front optical zone that the laboratory cuts for the lens's power, as the back one is
    // (0 when not given): a front zone of 7.6 mm stays between 5.6 mm and the edge of a 9.6 mm lens.
    ...range(-2, 2, [PARAM.frontOpticalZoneDiameter, PARAM.stabilizedFrontOpticalZoneDiameter]),
    // mm added to the width of an ortho-K lens's first zone (0.7 mm in its myopic design): from closing it to
    // twice as wide.
    ...range(-0.7, 0.7, [PARAM.width1]),
    // mm added to the ends of the second and third zones of a four-zone rigid lens: with the other
    // complements at 0, each zone still ends after the one before it and inside a lens of 8 mm.
    ...range(-0.1, 0.3, [PARAM.zoneDiameter1]),
    ...range(-0.3, 0.3, [PARAM.zoneDiameter2]),
    // mm added to r0 + 0.6 and r0 + 1.2: each zone flatter than the one before it, the second steeper than
    // the edge zone (10.5 mm on a base curve under 7.35).
    ...range(-0.55, 0.55, [PARAM.peripheralRadius1, PARAM.steepPeripheralRadius1]),
    ...range(-0.55, 1.95, [PARAM.peripheralRadius2, PARAM.steepPeripheralRadius2]),
    // mm added to the edge radius (10.5 to 12.5 by base curve): the edge stays flatter than the zone before it.
    ...range(-1.95, 1.95, [PARAM.peripheralRadius3, PARAM.steepPeripheralRadius3]),
    // Added to the periphery's eccentricity (0.591 on a base curve of 6.9): it stays prolate, and its conic
    // still reaches the optical zone of an 11.6 mm aspheric lens (e < 2 r0 / zone).
    ...range(-0.59, 1.01, [PARAM.peripheralRadiusEccentricity1, PARAM.steepPeripheralRadiusEccentricity1]),
    // Added to 0.5 for the cornea a graded lens is drawn on: from a sphere to a parabola.
    ...range(-0.5, 0.5, [PARAM.cornealEccentricity]),
    // A conic's signed eccentricity: oblate to parabola.
    ...range(-1, 1, [PARAM.baseCurveEccentricity]),
    // µm of edge lift: the aspheric periphery of a 9.8 mm lens on a base curve of 8.9 still reaches its
    // optical zone. A graded lens's own range is below.
    ...range(0, 61, EDGE_CLEARANCES),
    // µm of tears at the apex, over the 8 µm of an ortho-K lens: it never presses, nor floats over the 30 µm
    // of its reverse zone.
    ...range(-8, 30, [PARAM.centreTearLayerThickness]),
    // µm at the ends of the reverse and alignment zones: no more than the 30 µm of the reverse zone either way.
    ...range(-30, 30, [
      PARAM.complementaryTearLayerThicknessAtFirstRadiusEnd,
      PARAM.complementaryTearLayerThicknessAtFirstSteepRadiusEnd,
      PARAM.complementaryTearLayerThicknessAtThirdRadiusEnd,
      PARAM.complementaryTearLayerThicknessAtThirdSteepRadiusEnd,
    ]),
    // µm over the 120 µm edge of a graded lens: from touching to twice as much.
    ...range(-120, 120, [PARAM.complementaryTearLayerThicknessAtFifthRadiusEnd]),
    // µm over the reservoir of an ortho-K lens, at least 39 µm deep: it never closes, nor more than doubles.
    ...range(-39, 39, [PARAM.complementaryReservoir1]),
    // Prism dioptres of ballast: 3 is 0.6 mm of thickness across a 9 mm lens of index 1.45.
    ...range(0, 3, [PARAM.prism, PARAM.addPrism]),
    // Dioptres on the front of an ortho-K lens: no more than the largest M it is made for.
    ...range(-9, 9, [PARAM.complementaryPower]),
    // Dioptres added to the intermediate zone, half the addition: it stays between distance and near for
    // the largest addition made (4).
    ...range(-2, 2, [PARAM.intermediateVisionPower]),
    // mm from the lower edge: the segments stay in the lower half of the largest lens made with them (10.5).
    ...range(0, 5.2, [PARAM.nearVisionSegmentHeight, PARAM.intermediateVisionSegmentHeight]),
    // mm added to the centre thickness that the laboratory makes the lens in for its power (0.15 mm and up):
    // it keeps a twentieth of a millimetre, and stays under the 0.6 mm of the thickest corneal lens.
    ...range(-0.1, 0.3, [PARAM.centreThicknessComplement]),
    // Added to the myopia-control gradient that the laboratory designs for the lens, 0 as proposed and by
    // hundredths: every correction of its power (D) or its zone (mm) is within, a power or a zone typed whole
    // in its place is not.
    ...range(-2, 2, [PARAM.gradientComplement, PARAM.gradientEndComplement]),
  ]),
};

const MAX_CHOICES = 60;
const SLACK = 1e-9;

export const parameter_bounds = (id: string, name: string): ParameterBounds =>
  catalogue_entry(id)?.bounds[parameterName(name)] ??
  (GRADED_RIGID_MODEL_IDS.has(id) ? GRADED_BOUNDS[parameterName(name)] : undefined) ??
  DEFAULT_BOUNDS[parameterName(name)] ??
  {};

/** The keratoconus lens's rule for a parameter: no catalogue model, its range and step are the rule's. */
const vantorKRule = (id: string, name: string) =>
  id === VANTOR_K ? VANTOR_K_RANGES[parameterName(name)] : undefined;

export const parameter_step_for = (id: string, name: string): number =>
  parameter_bounds(id, name).step ?? parameter_step(name);

// 5 to 25 stands for "any diameter": it is neither a range to offer nor the origin of the steps.
const isPlaceholder = ({ min, max }: ParameterBounds) => min === 5 && max === 25;

/** Where a model's steps for a parameter are counted from. */
const originOf = (bounds: ParameterBounds): number => (isPlaceholder(bounds) ? 0 : (bounds.min ?? 0));

/**
 * The grid of the values a model is made in for a parameter, which the arrows of a cell go along: a soft
 * lens's sizes, evenly spaced, from the first to the last; else its catalogue step counted from the field's
 * minimum, else the keratoconus rule's step, else the general step.
 */
export function parameter_grid(
  id: string,
  name: string,
): { step: number; origin: number; min?: number; max?: number } {
  const sizes = softSizes(id, name);
  if (sizes && sizes.length > 1) {
    const [min, next] = sizes;
    return { step: round_to_decimals(next - min, 2), origin: min, min, max: sizes[sizes.length - 1] };
  }
  const bounds = parameter_bounds(id, name);
  if (bounds.step) return { step: bounds.step, origin: originOf(bounds) };
  const vantorK = vantorKRule(id, name);
  return { step: vantorK?.step ?? parameter_step(name), origin: 0 };
}

/** The values that a picker offers. Null when they are unknown or too many to list. */
export function parameter_choices(id: string, name: string): number[] | null {
  const bounds = parameter_bounds(id, name);
  const { min, max, step, minWarning, maxWarning, minError, maxError } = bounds;
  const placeholder = isPlaceholder(bounds);
  const lower = minError ?? minWarning ?? (placeholder ? undefined : min);
  const upper = maxError ?? maxWarning ?? (placeholder ? undefined : max);
  if (!step || lower === undefined || upper === undefined) return null;

  const base = originOf(bounds);
  const choices: number[] = [];
  for (let k = Math.ceil((lower - base) / step - SLACK); base + k * step <= upper + SLACK; k++) {
    choices.push(round_to_decimals(base + k * step, 2));
  }
  return choices.length > 0 && choices.length <= MAX_CHOICES ? choices : null;
}

/** Parameters that pick one of a few settings, for which no model's table gives bounds. */
const SETTINGS: Readonly<Record<string, { values: readonly number[]; text: string }>> = {
  // A tick: the engine would keep any other number, and the platform be sent it.
  [PARAM.favor_myopia_control]: { values: [0, 1], text: "1 (oui) ou 0 (non)" },
  // Which of the engine's three shares of the intermediate height the near segment takes.
  [PARAM.segmentsHeightDistribution]: { values: [0, 1, 2], text: "0, 1 ou 2" },
};

const settingOf = (name: string) => SETTINGS[parameterName(name)];

// The placeholder's 5 mm is no corneal lens: a rigid model whose table gives no smallest diameter made goes
// down to the smallest corneal lens, its optical zone of 6 mm and a periphery.
const SMALLEST_RIGID_DIAMETER = 7;

function lowestMade(id: string, bounds: ParameterBounds): number {
  if (bounds.minError !== undefined) return bounds.minError;
  if (isPlaceholder(bounds) && catalogue_entry(id)?.family === "rigid") return SMALLEST_RIGID_DIAMETER;
  return bounds.min ?? -Infinity;
}

/**
 * The values in which a model is made for a parameter: its error bounds, else the field's. Ends may be open.
 * The keratoconus lens is no catalogue model: the laboratory's range for it is its rule's.
 */
export function made_range(id: string, name: string): { min: number; max: number } {
  const bounds = parameter_bounds(id, name);
  const setting = settingOf(name);
  if (setting) return { min: setting.values[0], max: setting.values[setting.values.length - 1] };
  const vantorK = vantorKRule(id, name);
  if (vantorK) return { min: vantorK.min, max: vantorK.max };
  return { min: lowestMade(id, bounds), max: bounds.maxError ?? bounds.max ?? Infinity };
}

// Lens values and bounds lie on a grid of hundredths: 8.9 must not read as above 8.9 through binary error.
const hundredths = (value: number): number => (Number.isFinite(value) ? Math.round(value * 100) : value);

/** Where a value falls against the model's range for the parameter. */
function placeIn(id: string, name: string, value: number): "below" | "above" | null {
  const { min, max } = made_range(id, name);
  if (hundredths(value) < hundredths(min)) return "below";
  if (hundredths(value) > hundredths(max)) return "above";
  return null;
}

const limitText = (limit: number) => formatNumber(limit, 2, { trim: true });

/** "(de 6,7 à 8,9)", with one end "(au plus 0)", of a single value "(9,8 seulement)". */
function rangeText(id: string, name: string): string {
  const { min, max } = made_range(id, name);
  if (min === max) return `(${limitText(min)} seulement)`;
  if (min === -Infinity) return `(au plus ${limitText(max)})`;
  if (max === Infinity) return `(au moins ${limitText(min)})`;
  return `(de ${limitText(min)} à ${limitText(max)})`;
}

/**
 * "K 20 hors fabrication (de 6,7 à 8,9)": why the model cannot be made with this value. Null when it can.
 * `label` names the value as the screen that asks for it does.
 */
export function out_of_range_text(
  id: string,
  name: string,
  value: number,
  label = parameter_label(name),
): string | null {
  const setting = settingOf(name);
  if (setting)
    return setting.values.includes(value) ? null : `${label} ${limitText(value)} : ${setting.text}`;
  if (placeIn(id, name, value) === null) return null;
  return `${label} ${limitText(value)} hors fabrication ${rangeText(id, name)}`;
}

/**
 * "K 7,83 hors fabrication (par pas de 0,05)": a value within the model's range that falls between two of the
 * values it is made in. Null on its grid, and at an end of the range, as the order sheet takes it.
 */
export function off_grid_text(
  id: string,
  name: string,
  value: number,
  label = parameter_label(name),
): string | null {
  const grid = parameter_grid(id, name);
  return onGrid(value, grid) || atRangeEnd(id, name, value) ? null : stepText(value, grid.step, label);
}

const stepText = (value: number, step: number, label: string) =>
  `${label} ${limitText(value)} hors fabrication (par pas de ${limitText(step)})`;

/**
 * The step in which a model is made for a parameter, counted from its origin: the model's table, else the
 * keratoconus lens's rule. Null where the values are open or are listed: a setting, a soft lens's sizes
 * (`soft_size_problem`), and the corneal axis, which a rule takes from the measured keratometry.
 */
function made_step(id: string, name: string): { step: number; origin: number } | null {
  if (parameterName(name) === PARAM.cornealAxis || settingOf(name) || softSizes(id, name)) return null;
  const bounds = parameter_bounds(id, name);
  if (bounds.step) return { step: bounds.step, origin: originOf(bounds) };
  const step = vantorKRule(id, name)?.step;
  return step ? { step, origin: 0 } : null;
}

/** Whether a value is an end of the model's range, which is made whatever its step (ortho-K: 9,5 and 12,1). */
function atRangeEnd(id: string, name: string, value: number): boolean {
  const { min, max } = made_range(id, name);
  return hundredths(value) === hundredths(min) || hundredths(value) === hundredths(max);
}

/** Whether a value falls on a grid, to the hundredth the lens is written in. */
const onGrid = (value: number, { step, origin }: { step: number; origin: number }): boolean => {
  const steps = (value - origin) / step;
  return Math.abs(steps - Math.round(steps)) < 1e-6;
};

/** The sizes a soft lens is made in, by its family: a few diameters, base curves and addition levels. */
function softSizes(id: string, name: string): readonly number[] | undefined {
  const family = SOFT_MODELS.find((model) => model.id === id)?.family;
  if (!family) return undefined;
  const { totalDiameters, baseCurves, additions } = SOFT_FAMILIES[family];
  const sizes: Record<string, readonly number[] | undefined> = {
    [PARAM.totalDiameter]: totalDiameters,
    [PARAM.baseCurve]: baseCurves,
    [PARAM.addition]: additions?.map(([, level]) => level),
  };
  return sizes[parameterName(name)];
}

/**
 * "OT 14 hors fabrication (13,8, 14,3 ou 14,8)": a value within a soft lens's range that its family is not
 * made in. Its calculation picks among those sizes alone; one typed or read elsewhere may fall between them.
 */
export function soft_size_problem(
  id: string,
  name: string,
  value: number,
  label = parameter_label(name),
): string | null {
  const sizes = softSizes(id, name);
  if (!sizes || sizes.some((size) => hundredths(size) === hundredths(value))) return null;
  const listed = `${sizes.slice(0, -1).map(limitText).join(", ")} ou ${limitText(sizes[sizes.length - 1])}`;
  return `${label} ${limitText(value)} hors fabrication (${listed})`;
}

/**
 * "ØT 10,65 hors fabrication (par pas de 0,2)", "OT 14 hors fabrication (13,8, 14,3 ou 14,8)": a value within
 * the model's range that falls between two of the values it is made in. Null where it is one of them, or
 * where the model takes any value.
 */
export const between_steps_problem = (
  id: string,
  name: string,
  value: number,
  label = parameter_label(name),
): string | null => soft_size_problem(id, name, value, label) ?? off_step_problem(id, name, value, label);

/** A value off the model's step, the ends of its range being made whatever the step. */
function off_step_problem(id: string, name: string, value: number, label: string): string | null {
  const grid = made_step(id, name);
  if (!grid || onGrid(value, grid) || atRangeEnd(id, name, value)) return null;
  return stepText(value, grid.step, label);
}

// Degrees, as the meridian is marked on the lens.
const WHOLE_PARAMETERS: readonly string[] = [PARAM.cylinderAxis, PARAM.cornealAxis];
const NOT_WHOLE = "Pas un nombre entier";

/**
 * "Axe 92,5 : pas un nombre entier": a cylinder's axis between two degrees, which no lens is marked at. The
 * corneal axis is left to `written_problem`: a rule takes it from the measured keratometry.
 */
function axis_problem(name: string, value: number, label: string): string | null {
  if (parameterName(name) !== PARAM.cylinderAxis || Number.isInteger(decimalShift(value, 0))) return null;
  return `${label} ${formatNumber(value, 4, { trim: true })} : ${lowerFirst(NOT_WHOLE)}`;
}

/**
 * Why the model cannot be made with this value, whatever step a calculation would bring it to: outside its
 * range, between the sizes a soft lens is made in, or a cylinder's axis between two degrees.
 */
export const unrounded_value_problem = (
  id: string,
  name: string,
  value: number,
  label = parameter_label(name),
): string | null =>
  out_of_range_text(id, name, value, label) ??
  soft_size_problem(id, name, value, label) ??
  axis_problem(name, value, label);

/**
 * Why the model cannot be made with this value: as `unrounded_value_problem`, or between two of the steps it
 * is made in.
 */
export const made_value_problem = (
  id: string,
  name: string,
  value: number,
  label = parameter_label(name),
): string | null =>
  unrounded_value_problem(id, name, value, label) ?? off_step_problem(id, name, value, label);

/**
 * Why a lens cannot be made: each of its parameters outside what its model is made in, in the lens's order,
 * each named by `label` as the screen that shows the lens names it.
 */
export const lens_range_problems = (
  lens: Pick<LensRecord, "model" | "parameters">,
  label: (name: string) => string = parameter_label,
): string[] =>
  readParameters(lens.parameters).flatMap(
    ({ name, value }) => made_value_problem(lens.model, name, value, label(name)) ?? [],
  );

// Each radius of a steep meridian, after the flat one it goes with: a toric lens is marked by its flat meridian.
const STEEP_PAIRS = [
  [PARAM.baseCurve, PARAM.steepBaseCurve],
  [PARAM.kParameter, PARAM.steepKParameter],
  [PARAM.pParameter, PARAM.steepPParameter],
] as const;

/**
 * "r0s (7,90) doit être inférieur ou égal à r0 (7,80)…": a steep meridian's radius longer than its flat one's,
 * which would turn the lens a quarter on the cornea. Null when every pair is in order, or lacks a value.
 * `label` names the radii as the screen that shows the lens names them.
 */
export function steep_order_problem(
  parameters: LensRecord["parameters"],
  label: (name: string) => string = parameter_label,
): string | null {
  const values = new Map(readParameters(parameters).map(({ name, value }) => [parameterName(name), value]));
  for (const [flat, steep] of STEEP_PAIRS) {
    const [flatValue, steepValue] = [values.get(flat), values.get(steep)];
    if (flatValue === undefined || steepValue === undefined || steepValue <= flatValue + 1e-9) continue;
    const [flatText, steepText] = [flatValue, steepValue].map((value) => formatNumber(value, 2));
    return (
      `${label(steep)} (${steepText}) doit être inférieur ou égal à ${label(flat)} ` +
      `(${flatText}) : le méridien serré est le plus cambré.`
    );
  }
  return null;
}

/**
 * Why a lens kept or received cannot go to an order, the platform or a letter: each value outside what its
 * model is made in, then a steep radius flatter than its flat one, as a clause without its full stop. A lens
 * stored before either was refused where it is typed still holds them.
 */
export function lens_made_problems(
  lens: Pick<LensRecord, "model" | "parameters">,
  label: (name: string) => string = parameter_label,
): string[] {
  const crossed = steep_order_problem(lens.parameters, label)?.replace(/\.$/, "");
  return [...lens_range_problems(lens, label), ...(crossed ? [crossed] : [])];
}

/**
 * "Axe cyl 90,5 : pas un nombre entier", "r0 8,425 : 2 décimales au plus": why a typed value cannot go on the
 * lens and its order as it stands, an axis being whole and any other value written to the hundredth. Null
 * when it can.
 */
export function written_problem(name: string, value: number): string | null {
  const problem =
    WHOLE_PARAMETERS.includes(parameterName(name)) && !Number.isInteger(value)
      ? NOT_WHOLE
      : placesProblem(value, 2);
  return (
    problem && `${parameter_label(name)} ${formatNumber(value, 4, { trim: true })} : ${lowerFirst(problem)}`
  );
}

interface ParameterCheck {
  level: "error" | "warning";
  message: string;
}

const breach = (level: ParameterCheck["level"], text: string, limit: number): ParameterCheck => ({
  level,
  message: `${text} ${limitText(limit)}`,
});

/** An error when the lens cannot be made with this value, a warning when it is unusual, else null. */
export function check_parameter_value(id: string, name: string, value: number): ParameterCheck | null {
  if (parameterName(name) === PARAM.favor_myopia_control) return null;
  const setting = settingOf(name);
  if (setting)
    return setting.values.includes(value)
      ? null
      : { level: "error", message: `Hors fabrication : ${setting.text}` };
  const { minWarning = -Infinity, maxWarning = Infinity } = parameter_bounds(id, name);
  const { min: lowest, max: highest } = made_range(id, name);
  const place = placeIn(id, name, value);

  if (place === "below") return breach("error", "Hors fabrication : minimum", lowest);
  if (place === "above") return breach("error", "Hors fabrication : maximum", highest);
  if (hundredths(value) < hundredths(minWarning))
    return breach("warning", "Inhabituel : en dessous de", minWarning);
  if (hundredths(value) > hundredths(maxWarning))
    return breach("warning", "Inhabituel : au-dessus de", maxWarning);
  return null;
}
