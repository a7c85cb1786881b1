import { eccentricityOutOfRange, kOutOfRange, outOfRangeText, unmadeText } from "@/domain/calculation";
import { type Chip, isOrthoK, type SimulationSpec, simulation_spec, summaryRows } from "@/domain/fluorescein";
import {
  compute_first_lens,
  type LensRecord,
  lens_made_problems,
  normalise_measures,
  parameter_label,
  parameterKey,
  parameterValue,
} from "@/domain/lens";
import { formatNumber } from "@/domain/numbers";
import type { Side } from "@/domain/side";
import type { EyeRecord } from "@/domain/visits";

export type ExpressFamily = "orthok" | "rigid";

export interface ExpressModel {
  id: string;
  label: string;
  /** It also takes an addition. */
  add?: boolean;
}

const HYPEROPIC = "lens:orthok:vmxh";

export const EXPRESS_MODELS: Record<ExpressFamily, readonly ExpressModel[]> = {
  orthok: [
    { id: "lens:orthok:vmxm", label: "VMXM" },
    { id: "lens:orthok:vmxt", label: "VODO" },
    { id: "lens:orthok:vmx_duruzuzodo_sph", label: "Duruzuzodo" },
    { id: HYPEROPIC, label: "VMXH" },
  ],
  rigid: [
    { id: "lens:rigid:nerio_vantor", label: "NERIO Vantor" },
    { id: "lens:rigid:nerio_vantor_ti", label: "Vantor TI" },
    { id: "lens:rigid:nerio_zym", label: "NERIO Zymora" },
    { id: "lens:rigid:nerio_as_xl", label: "NERIO AS XL" },
    { id: "lens:rigid:nerio_ds", label: "NERIO DS" },
    { id: "lens:rigid:torvek", label: "TORVEK", add: true },
    { id: "lens:rigid:solance_prog_ds", label: "Solance DS", add: true },
    { id: "lens:rigid:solance_prog_as", label: "Solance AS", add: true },
  ],
};

export const EXPRESS_INPUTS = {
  // The express calculation keeps to the corneas its two families are made for, narrower than a file's.
  kFlat: { label: "Kf", unit: "mm", step: 0.01, min: 6.5, max: 9 },
  kSteep: { label: "Ks", unit: "mm", step: 0.01, min: 6.5, max: 9 },
  axis: { label: "Axe", unit: "°", step: 5, min: 0, max: 180 },
  eccentricity: { label: "Excentricité", unit: "", step: 0.01, min: 0, max: 1 },
  sphere: { label: "Sphère", unit: "D", step: 0.25, min: -8, max: 6 },
  cylinder: { label: "Cylindre", unit: "D", step: 0.25, min: -4, max: 0 },
  addition: { label: "Addition", unit: "D", step: 0.25, min: 0.75, max: 3.5 },
  hvid: { label: "DIV", unit: "mm", step: 0.1, min: 10, max: 13.5 },
};

export type ExpressInput = keyof typeof EXPRESS_INPUTS;
export type ExpressValues = Record<ExpressInput, number>;

export const DEFAULT_VALUES: ExpressValues = {
  kFlat: 7.8,
  kSteep: 7.68,
  axis: 5,
  eccentricity: 0.5,
  sphere: -2.75,
  cylinder: -0.5,
  addition: 2,
  hvid: 11.6,
};

/** The steep K never stays above the flat one. */
export function withValue(values: ExpressValues, input: ExpressInput, value: number): ExpressValues {
  const next = { ...values, [input]: value };
  return { ...next, kSteep: Math.min(next.kSteep, next.kFlat) };
}

export const expressEye = (side: Side, { addition: _, ...values }: ExpressValues): EyeRecord => ({
  side,
  ...values,
  keratometryAxis: values.axis,
});

const RIGID_CHIPS = [
  { label: "r0", key: "baseCurve", decimals: 2 },
  { label: "r'0", key: "steepBaseCurve", decimals: 2 },
  { label: "Sph", key: "sphere", decimals: 2, signed: true },
  { label: "Cyl", key: "cylinder", decimals: 2, signed: true },
  { label: "Axe", key: "cylinderAxis", decimals: 0 },
  { label: "Add", key: "addition", decimals: 2, signed: true },
  { label: "ØT", key: "totalDiameter", decimals: 1 },
];

// The steep ortho-K values, as the ortho-K chips name them.
const CHIP_LABELS: Readonly<Record<string, string>> = {
  ...Object.fromEntries(RIGID_CHIPS.map(({ key, label }) => [key, label])),
  steepKParameter: "K'",
  steepPParameter: "P'",
};

/** A parameter as the chips name it. */
const chipLabel = (name: string): string => CHIP_LABELS[parameterKey(name)] ?? parameter_label(name);

const rigidChips = ({ parameters }: LensRecord): Chip[] =>
  RIGID_CHIPS.flatMap(({ label, key, decimals, signed }) => {
    const value = parameterValue(parameters, key);
    return value === null ? [] : { label, value: formatNumber(value, decimals, { signed }) };
  });

type ExpressResult =
  { lens: SimulationSpec; chips: Chip[]; note: string | null } | { lens: null; error: string };

// The hyperopic model is computed on the sphere without its sign: a myopic eye is told which sphere its lens
// stands for, as that lens does not correct it.
function signNote(model: ExpressModel, sphere: number): string | null {
  if (model.id !== HYPEROPIC || sphere >= 0) return null;
  return `Calculée pour une sphère de ${formatNumber(-sphere, 2, { signed: true })} D : la VMXH corrige l'hypermétropie.`;
}

export function expressLens(model: ExpressModel, values: ExpressValues): ExpressResult {
  const measures = normalise_measures({
    ...values,
    sphere: model.id === HYPEROPIC ? Math.abs(values.sphere) : values.sphere,
    addition: model.add ? values.addition : null,
    keratometryAxis: values.axis,
  });
  // The phone has one eccentricity, for both meridians.
  const eccentric = eccentricityOutOfRange(model.id, measures);
  if (eccentric)
    return { lens: null, error: outOfRangeText(eccentric, "mm", EXPRESS_INPUTS.eccentricity.label) };
  const { lens, error } = compute_first_lens(model.id, measures);
  if (!lens) {
    const beyond = kOutOfRange(model.id, measures);
    return { lens, error: beyond ? outOfRangeText(beyond, "mm") : error };
  }
  // A lens that its maker does not make is not the first lens of this eye.
  const unmade = unmadeText({ unmade: lens_made_problems(lens, chipLabel) });
  if (unmade) return { lens: null, error: unmade };
  const spec = simulation_spec(lens.parameters, model.id, values.axis);
  if (!spec) return { lens: null, error: "Lentille non simulable" };
  const chips = isOrthoK(spec) ? summaryRows(spec) : rigidChips(lens);
  return { lens: spec, chips, note: signNote(model, values.sphere) };
}
