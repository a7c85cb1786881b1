// From a file's eyes to the calculation and free-entry windows, and from their results back to a document.

import {
  calculable_model,
  catalogue_entry,
  defaultColourFor,
  type EnteredValues,
  type ExpressMeasures,
  family_of_type,
  k_order_problem,
  type LensFamily,
  type LensRecord,
  lens_parameters_for,
  MEASURE_FIELDS,
  type MeasureFieldKey,
  materialContext,
  materialKeptFor,
  measureRangeProblem,
  normalise_measures,
  PARAM,
  parameterValue,
  parameterValues,
  type RawMeasures,
  typeOfFamily,
} from "../lens";
import { isFiniteNumber } from "../numbers";
import { type BySide, bySide, otherSide, type PerSide, SIDES, type Side } from "../side";
import type { TopographyPreview } from "../topography";
import type { CalcEye, CalcPreferences, Calculation, LocalDocument } from "./document";
import { type EyeRecord, eyeOf, type FittedLens, withEye } from "./eye";

/** One eye's calculation, with every member settled. */
export interface EyeChoices extends Required<CalcEye> {
  measures: ExpressMeasures;
}

/** What is saved of one eye: the model, material and fixed values that the lens was really computed with. */
export interface CalcResult extends EyeChoices {
  lens: LensRecord | null;
}

/** A lens as the free entry holds it. */
export interface EnteredLens {
  family?: LensFamily | null;
  model?: string | null;
  material?: string | null;
  color?: string | null;
  values: EnteredValues;
}

/** The calculation of an eye whose lens was made with myopia control, or without: the lens's setting holds. */
function withLensSettings(calc: CalcEye, lens: FittedLens | null | undefined): CalcEye {
  const control = parameterValue(lens?.parameters, PARAM.favor_myopia_control);
  return control === null ? calc : { ...calc, measures: { ...calc.measures, myopiaControl: control > 0 } };
}

/** Where a calculation starts for an eye. `typed` measures take the place of the eye's. */
export function calcStartOf(eye: EyeRecord | undefined, typed?: RawMeasures): CalcEye {
  const model = calculable_model(eye?.lens?.model);
  const family = model?.family ?? family_of_type(eye?.lens?.type);
  const start = {
    measures: normalise_measures({ ...normalise_measures(eye), ...typed }),
    model: model?.id ?? null,
    material: eye?.lens?.material ?? null,
    family,
    auto: !model && family !== null,
  };
  return withLensSettings(start, eye?.lens);
}

/** Where a stored calculation opens again for an eye: as it was saved, with what its lens has become since. */
export function storedCalcEye(document: LocalDocument, side: Side): CalcEye {
  const eye = eyeOf(document.eyes, side);
  const saved = document.calc?.eyes?.[side];
  return saved ? withLensSettings(saved, eye?.lens) : calcStartOf(eye);
}

/** A measured eye that has no family of lenses takes the other eye's. */
export const sameFamilyForMeasuredEyes = (eyes: BySide<CalcEye>): BySide<CalcEye> =>
  bySide((side) => {
    const family = eyes[otherSide(side)].family;
    const follows = family && !eyes[side].family && isFiniteNumber(eyes[side].measures?.kFlat);
    return follows ? { ...eyes[side], family, auto: true, model: null } : eyes[side];
  });

/** The calculation keeps more measures than an eye record does, and names the keratometry's axis otherwise. */
function eyeMeasures(raw: RawMeasures): Partial<EyeRecord> {
  const { sphere, cylinder, axis, addition, kFlat, kSteep, keratoAxis, ...rest } = normalise_measures(raw);
  const { eccentricity, steepEccentricity, hvid, pupilDiameter, conePosition } = rest;
  const cornea = {
    kFlat,
    kSteep,
    keratometryAxis: keratoAxis,
    eccentricity,
    steepEccentricity,
    conePosition,
  };
  return { sphere, cylinder, axis, addition, ...cornea, hvid, pupilDiameter };
}

interface CalcOrigin {
  baseEyes: readonly EyeRecord[];
  /** The sides that got a topography in the window. */
  topos: PerSide<unknown>;
  wearer: { birthDate?: string | null };
}

function calculatedEye(side: Side, result: CalcResult | undefined, origin: CalcOrigin): EyeRecord[] {
  const base = eyeOf(origin.baseEyes, side);
  if (!result) return base ? [base] : [];
  const measures = eyeMeasures(result.measures);
  if (!base && !result.lens && measures.kFlat === null && measures.sphere === null) return [];

  function fitted({ model, type, material = null, parameters }: LensRecord): FittedLens {
    // The window offers no material for a soft or ortho-K lens: the lens keeps the one chosen before, and its
    // tint, where the model is made in them.
    const kept =
      !material && family_of_type(type) !== "rigid" && base?.lens
        ? materialKeptFor(model, base.lens.material, base.lens.color)
        : null;
    const chosen = kept?.material ?? material;
    const color = kept
      ? kept.color
      : base?.lens && chosen === (base.lens.material ?? null)
        ? base.lens.color
        : defaultColourFor(model, side, chosen, materialContext(measures, origin.wearer));
    return { model, type, material: chosen, color, parameters, manual: Object.keys(result?.overrides ?? {}) };
  }
  const {
    unavailable: _unavailable,
    fromCache: _fromCache,
    refusedStatus: _refused,
    ...kept
  } = base ?? { side };
  const hasTopography = Boolean(origin.topos[side] || base?.hasTopography);
  return [{ ...kept, ...measures, hasTopography, lens: result.lens ? fitted(result.lens) : undefined }];
}

/** The members of a document that a saved calculation sets. */
export function calculatedMembers(
  results: PerSide<CalcResult>,
  preferences: CalcPreferences,
  origin: CalcOrigin,
): { eyes: EyeRecord[]; calc: Calculation } {
  const calc: Calculation = { at: new Date().toISOString(), eyes: {}, preferences };
  for (const side of SIDES) {
    if (!results[side]) continue;
    const { measures, model, material, family, auto, overrides } = results[side];
    calc.eyes[side] = { measures, model, material, family, auto, overrides };
  }
  return { eyes: SIDES.flatMap((side) => calculatedEye(side, results[side], origin)), calc };
}

/** The measures that an exam gives: the eye's key, and the exam's. */
const TOPOGRAPHY_MEASURES = [
  ["kFlat", "kFlat"],
  ["kSteep", "kSteep"],
  ["keratometryAxis", "kAxis"],
  ["eccentricity", "eccentricity"],
  ["steepEccentricity", "steepEccentricity"],
  ["hvid", "hvid"],
  ["pupilDiameter", "pupilDiameter"],
] as const satisfies readonly (readonly [MeasureFieldKey, keyof TopographyPreview])[];

/**
 * The document once an exam is stored under `fileId`: it fills the measures that are missing, and replaces
 * none. A measure is held to the range of a typed one, and its K to the order of the typed K: beyond them,
 * it stays missing and `refused` says why.
 */
export function withTopography(
  document: LocalDocument,
  fileId: string,
  side: Side,
  preview: TopographyPreview,
): { document: LocalDocument; refused: string[] } {
  const refused: string[] = [];
  function filled<T extends object>(known: T, keyOf: (field: MeasureFieldKey) => string): T {
    const has = (field: MeasureFieldKey) => isFiniteNumber((known as Record<string, unknown>)[keyOf(field)]);
    const taken = TOPOGRAPHY_MEASURES.flatMap(([field, key]) => {
      const value = preview[key];
      if (has(field)) return [];
      const problem = isFiniteNumber(value) ? measureRangeProblem(field, value) : null;
      if (problem && !refused.includes(problem)) refused.push(problem);
      return problem ? [] : [[keyOf(field), value] as const];
    });
    const radii = [keyOf("kFlat"), keyOf("kSteep")];
    const merged = { ...known, ...Object.fromEntries(taken) };
    // A K of the exam is no more taken than a typed one when it leaves Ks flatter than Kf.
    const order = taken.some(([key]) => radii.includes(key)) ? k_order_problem(merged) : null;
    if (order === null) return merged;
    if (!refused.includes(order)) refused.push(order);
    return { ...known, ...Object.fromEntries(taken.filter(([key]) => !radii.includes(key))) };
  }
  const eye = filled(eyeOf(document.eyes, side) ?? { side }, (field) => field);
  const { calc } = document;
  const calcEye = calc?.eyes?.[side];
  const measures = calcEye?.measures && filled(calcEye.measures, (field) => MEASURE_FIELDS[field].measure);
  return {
    document: {
      ...document,
      eyes: withEye(document.eyes, { ...eye, hasTopography: true }),
      topoSources: { ...document.topoSources, [side]: fileId },
      calc: calc && measures ? { ...calc, eyes: { ...calc.eyes, [side]: { ...calcEye, measures } } } : calc,
    },
    refused,
  };
}

export function enteredLensOf(lens: FittedLens | null | undefined): EnteredLens | undefined {
  const entry = catalogue_entry(lens?.model);
  if (!lens || !entry) return undefined;
  const { material, color, parameters } = lens;
  return { family: entry.family, model: entry.id, material, color, values: parameterValues(parameters) };
}

export function lensOfEntry(entered: EnteredLens | null | undefined, staff: boolean): LensRecord | undefined {
  const entry = catalogue_entry(entered?.model);
  if (!entered || !entry) return undefined;
  return {
    model: entry.id,
    type: typeOfFamily(entry.family),
    material: entered.material || null,
    color: entered.color || null,
    parameters: lens_parameters_for(entry.id, entered.values, staff),
  };
}

/** The eyes with these lenses, all of whose values count as set by hand. An eye without one loses its lens. */
export const withEnteredLenses = (eyes: readonly EyeRecord[], lenses: PerSide<LensRecord>): EyeRecord[] =>
  SIDES.flatMap((side) => {
    const [eye, lens] = [eyeOf(eyes, side), lenses[side]];
    if (!eye && !lens) return [];
    return { ...eye, side, lens: lens && { ...lens, manual: lens.parameters.map(({ name }) => name) } };
  });
