import {
  made_range,
  model_parameters,
  modelIdOf,
  off_grid_text,
  out_of_range_text,
  PARAM,
} from "@/domain/lens";
import { hundredths } from "@/domain/numbers";
import { myopiaControlComplements } from "../designs/orthok";
import { rigidDesignOf } from "../simulation-spec";
import {
  correctionOf,
  isOrthoK,
  type OrthoKDesign,
  type OrthoKSettings,
  type OrthoKSpec,
  type RigidSettings,
  type SimulationSpec,
} from "../spec";

/** Models of one family share their settings. */
export type RigidFamily = "vantor" | "toricVantor" | "fourCurve" | "solanceAs" | "torvek" | "nerioAs";

interface Named {
  /** In the list of models. */
  label: string;
  /** In the window's title. */
  title: string;
}

export interface RigidModel extends Named {
  family: RigidFamily;
  /** The last segment of the model id. */
  id: string;
}

export interface OrthoKModel extends Named, OrthoKDesign {
  family: "orthok";
  id: string;
  toricId: string;
  toricTitle?: string;
}

export type SimulatorModel = RigidModel | OrthoKModel | (Named & { family: "kera" });

const rigid = (family: RigidFamily, id: string, title: string, label: string): RigidModel => ({
  family,
  id,
  title,
  label,
});

// biome-ignore format: one model a line
const MODELS = {
  neriovantor: rigid("vantor", "nerio_vantor", "NERIO VANTOR", "NERIO VANTOR"),
  ti: rigid("toricVantor", "nerio_vantor_ti", "NERIO VANTOR TI", "NERIO VANTOR TI (torique interne)"),
  te: rigid("toricVantor", "nerio_vantor_te", "NERIO VANTOR TE", "NERIO VANTOR TE (torique externe)"),
  neriozym: rigid("toricVantor", "nerio_zym", "NERIO Zymora", "NERIO Zymora (freinage myopie)"),
  neriozymti: rigid("toricVantor", "nerio_zym_ti", "NERIO Zymora TI", "NERIO Zymora TI (torique interne)"),
  neriozymte: rigid("toricVantor", "nerio_zym_te", "NERIO Zymora TE", "NERIO Zymora TE (torique externe)"),
  nerioasxl: rigid("nerioAs", "nerio_as_xl", "NERIO AS XL", "NERIO AS XL (asphérique)"),
  nerioasxlte: rigid("nerioAs", "nerio_as_xl_te", "NERIO AS XL TE", "NERIO AS XL TE"),
  nerioasti: rigid("nerioAs", "nerio_as_ti", "NERIO AS TI", "NERIO AS TI (bicurve torique)"),
  nerioasdt: rigid("nerioAs", "nerio_as_dt", "NERIO AS DT", "NERIO AS DT"),
  neriobito: rigid("nerioAs", "nerio_bito", "NERIO BITORIQUE", "NERIO BITORIQUE"),
  neriods: rigid("fourCurve", "nerio_ds", "NERIO DS", "NERIO DS (unifocale)"),
  neriokera: { family: "kera", title: "NERIO KERA (Vantor K)", label: "NERIO KERA / Vantor K (kératocône)" },
  vmxm: {
    family: "orthok", kind: "vmxm", id: "vmxm", toricId: "vmxt",
    title: "VMXM", toricTitle: "VODO", label: "VMXM / VODO (orthoK myopie)",
  },
  vmxduru: {
    family: "orthok", kind: "vmxm", variant: "duruzuzodo", id: "vmx_duruzuzodo_sph", toricId: "vmx_duruzuzodo_te",
    title: "VMX DURUZUZODO", toricTitle: "VMX DURUZUZODO TORIQUE", label: "VMX DURUZUZODO (orthoK freinage myopie)",
  },
  vmxmnear: {
    family: "orthok", kind: "vmxm", variant: "near", id: "vmxm_near", toricId: "vodo_near",
    title: "VMXM Near", label: "VMXM Near (orthoK presbytie)",
  },
  vmxh: {
    family: "orthok", kind: "vmxh", id: "vmxh", toricId: "vmxht",
    title: "VMXH", label: "VMXH (orthoK hypermétropie)",
  },
  vmxhnear: {
    family: "orthok", kind: "vmxh", variant: "near", id: "vmxh_near", toricId: "vmxht_near",
    title: "VMXH Near", label: "VMXH Near (orthoK presbytie)",
  },
  solanceds: rigid("fourCurve", "solance_prog_ds", "Solance Progressive DS", "Solance Progressive DS (multifocale)"),
  torvek: rigid("torvek", "torvek", "TORVEK", "TORVEK (asphérique)"),
  torvekti: rigid("torvek", "torvek_ti", "TORVEK TI", "TORVEK TI (torique interne)"),
  torvekte: rigid("torvek", "torvek_te", "TORVEK TE", "TORVEK TE (torique externe)"),
  solancei: rigid("fourCurve", "solance_prog_ti", "Solance TI", "Solance TI (torique interne)"),
  solanceas: rigid("solanceAs", "solance_prog_as", "Solance Progressive AS", "Solance Progressive AS"),
  solanceaste: rigid("solanceAs", "solance_prog_as_te", "Solance Progressive AS TE", "Solance Progressive AS TE"),
} satisfies Record<string, SimulatorModel>;

export type ModelKey = keyof typeof MODELS;

export const SIMULATOR_MODELS: Readonly<Record<ModelKey, SimulatorModel>> = MODELS;

/** In the order of the list. */
export const MODEL_KEYS = Object.keys(MODELS) as ModelKey[];

function simulates(model: SimulatorModel, spec: SimulationSpec): boolean {
  if (model.family === "kera") return false;
  if (model.family === "orthok") return model.kind === spec.kind && model.variant === spec.variant;
  const design = rigidDesignOf(model.id);
  if (!design || isOrthoK(spec)) return false;
  return (["kind", "variant", "toric", "nerio"] as const).every((trait) => design[trait] === spec[trait]);
}

/** The entry of the list that has this lens's back surface. */
export const modelKeyOf = (spec: SimulationSpec): ModelKey =>
  MODEL_KEYS.find((key) => simulates(SIMULATOR_MODELS[key], spec)) ?? "neriovantor";

/** The ortho-K settings that a fitter sets, by the lens parameter each of them is. */
const ORTHOK_PARAMETERS = {
  K: PARAM.kParameter,
  Kp: PARAM.steepKParameter,
  M: PARAM.mParameter,
  H: PARAM.hParameter,
  P: PARAM.pParameter,
  Pp: PARAM.steepPParameter,
  C: PARAM.cParameter,
  diameter: PARAM.totalDiameter,
  complOzoFlat: PARAM.backFlatOpticalComplementaryDiameter,
  complOzoSteep: PARAM.backSteepOpticalComplementaryDiameter,
  complTltR5: PARAM.complementaryTearLayerThicknessAtFifthRadiusEnd,
} as const satisfies Partial<Record<keyof OrthoKSettings, string>>;

export type OrthoKSetting = keyof typeof ORTHOK_PARAMETERS;

/** The settings of an ortho-K lens that its panel types. */
export type OrthoKField = "K" | "Kp" | "M" | "H" | "P" | "Pp" | "C";

/** How the panel and the order name a setting: K' and P' for the steep meridian's. */
export const orthoKLabel = (field: OrthoKField): string => field.replace("p", "'");

/** The settings of a rigid trial lens, by the lens parameter each of them is. */
const RIGID_PARAMETERS = {
  r0: PARAM.baseCurve,
  r0s: PARAM.steepBaseCurve,
  diameter: PARAM.totalDiameter,
  axisDeg: PARAM.cylinderAxis,
  complOzoBack: PARAM.backOpticalZoneDiameter,
  complDeg: PARAM.edgeClearance,
  complDeg0: PARAM.edgeClearanceAt0,
  complDeg90: PARAM.edgeClearanceAt90,
  complTltR5: PARAM.complementaryTearLayerThicknessAtFifthRadiusEnd,
  complExcCornee: PARAM.cornealEccentricity,
  complR1: PARAM.peripheralRadius1,
  complR2: PARAM.peripheralRadius2,
  complR3: PARAM.peripheralRadius3,
  complO1: PARAM.zoneDiameter1,
  complO2: PARAM.zoneDiameter2,
  complExcR1: PARAM.peripheralRadiusEccentricity1,
  complExcR1s: PARAM.steepPeripheralRadiusEccentricity1,
} as const satisfies Record<keyof RigidSettings, string>;

export type RigidSetting = keyof typeof RIGID_PARAMETERS;

interface Range {
  min: number;
  max: number;
}

/**
 * The model a trial lens is made as for a setting: an ortho-K lens's toric form once it has a cylinder, or for
 * the cylinder.
 */
function madeAs(spec: SimulationSpec, setting: string): string | null {
  if (!isOrthoK(spec)) return modelIdOf("rigid", spec.model);
  const model = SIMULATOR_MODELS[modelKeyOf(spec)];
  if (model.family !== "orthok") return null;
  return modelIdOf("orthok", spec.p.C > 0 || setting === "C" ? model.toricId : model.id);
}

/** The lens parameter a setting is ordered as; none for a setting no parameter orders. */
export const parameterOf = (spec: SimulationSpec, setting: string): string | undefined =>
  isOrthoK(spec) ? ORTHOK_PARAMETERS[setting as OrthoKSetting] : RIGID_PARAMETERS[setting as RigidSetting];

/** A model that orders one parameter for both meridians has the steep and flat ones' ranges in it. */
const SINGLE_PARAMETERS: Record<string, string> = {
  [PARAM.steepBaseCurve]: PARAM.baseCurve,
  [PARAM.backFlatOpticalComplementaryDiameter]: PARAM.backOpticalZoneDiameter,
  [PARAM.backSteepOpticalComplementaryDiameter]: PARAM.backOpticalZoneDiameter,
};

/**
 * The lens parameter whose range a setting is made in, and which the order names: the steep meridian of a model
 * that orders a single base curve (a Solance AS, a NERIO AS XL) is cut in the radii of that one, and the
 * meridians' optical-zone complements of a spherical VMX M are its one complement.
 */
function rangeParameter(spec: SimulationSpec, id: string, setting: string): string | undefined {
  const parameter = parameterOf(spec, setting);
  const single = parameter && SINGLE_PARAMETERS[parameter];
  return single && !model_parameters(id).includes(parameter) ? single : parameter;
}

const ZONE_COMPLEMENTS: readonly string[] = ["complOzoFlat", "complOzoSteep"];

/**
 * What the lens parameter of a setting holds beyond the setting: with "Contrôle myopie" a VMX M's optical-zone
 * complement counts from the 5 mm zone, which the lens carries in its complement (5 mm less the zone it would
 * have without), as the lens computed for myopia control does. 0 for every other setting.
 */
export function orderedOffset(spec: SimulationSpec, setting: string): number {
  const meridian = ZONE_COMPLEMENTS.indexOf(setting);
  if (meridian < 0 || !isOrthoK(spec) || spec.kind !== "vmxm" || spec.variant || !spec.p.myopiaControl)
    return 0;
  return myopiaControlComplements(spec.p)[meridian];
}

/** What the lens's model is made in for a setting, in the setting's terms; open for a setting no parameter orders. */
function madeRange(spec: SimulationSpec, setting: string): Range {
  const id = madeAs(spec, setting);
  const parameter = id && rangeParameter(spec, id, setting);
  if (!id || !parameter) return { min: -Infinity, max: Infinity };
  const made = made_range(id, parameter);
  const offset = orderedOffset(spec, setting);
  return offset === 0 ? made : { min: hundredths(made.min - offset), max: hundredths(made.max - offset) };
}

/**
 * A control's own range, narrowed to the values the trial lens's model is made in for its setting, so that no
 * lens is tried that cannot be made (a Solance AS of r0 9,80 with a clearance of 60 µm has no first zone).
 */
export function madeWithin(spec: SimulationSpec, setting: string, own: Range): Range {
  const made = madeRange(spec, setting);
  return { min: Math.max(own.min, made.min), max: Math.min(own.max, made.max) };
}

/** The values of a list that the trial lens's model is made in for a setting. */
export function madeChoices(spec: SimulationSpec, setting: string, choices: readonly number[]): number[] {
  const { min, max } = madeRange(spec, setting);
  // An open end is no number of hundredths: nothing is below or above it.
  const outside = (value: number) =>
    hundredths(value) < hundredths(min) || hundredths(value) > hundredths(max);
  return choices.filter((value) => !outside(value));
}

/**
 * Why an ortho-K lens cannot be made: each of its settings outside its model's range. Without a cylinder a P'
 * of its own, as the periphery sliders propose, is a periphery of the same lens, made as its P.
 */
export function orthoKRangeProblems(spec: OrthoKSpec): string[] {
  const { C, P, Pp } = spec.p;
  const ownSteepPeriphery = C === 0 && hundredths(Pp) !== hundredths(P);
  const fields: OrthoKField[] = [
    "K",
    correctionOf(spec),
    "P",
    ...(C > 0 ? (["C", "Kp", "Pp"] as const) : []),
    ...(ownSteepPeriphery ? (["Pp"] as const) : []),
  ];
  return fields.flatMap((field) => {
    const id = madeAs(spec, field);
    const parameter = C === 0 && field === "Pp" ? PARAM.pParameter : ORTHOK_PARAMETERS[field];
    return (id && madeText(id, parameter, spec.p[field], orthoKLabel(field), true)) || [];
  });
}

/** A trial lens's value of a setting, which a setting of another family does not have. */
export const settingValue = (spec: SimulationSpec, setting: string): unknown =>
  (spec.p as unknown as Record<string, unknown>)[setting];

/** Why a model is not made with a value: outside its range, or, for a value typed in a box, between two steps. */
const madeText = (id: string, parameter: string, value: number, label: string | undefined, typed: boolean) =>
  out_of_range_text(id, parameter, value, label) ??
  (typed ? off_grid_text(id, parameter, value, label) : null);

/**
 * "Compl exc r1 0,6 hors fabrication (de −0,4 à 0,5)" when the trial lens's model is not made in its value of
 * a setting, which is named as the order sheet names its parameter unless `label` is given. A setting that the
 * fitter types (`typed`) may also fall between two values that are made.
 */
export function settingProblem(
  spec: SimulationSpec,
  setting: string,
  label?: string,
  typed = false,
): string | null {
  const id = madeAs(spec, setting);
  const parameter = id && rangeParameter(spec, id, setting);
  const value = settingValue(spec, setting);
  if (!id || !parameter || typeof value !== "number") return null;
  // Judged, and named, as the lens parameter that is ordered.
  return madeText(id, parameter, hundredths(value + orderedOffset(spec, setting)), label, typed) || null;
}

/** "ØT 11 hors fabrication (de 8 à 10,5)" when the trial lens's model is not made in its diameter. */
export const diameterProblem = (spec: SimulationSpec): string | null =>
  settingProblem(spec, "diameter", "ØT", true);

/**
 * "r0 8,8 hors fabrication (de 6,8 à 8,4)" for each base curve of a rigid lens that its model is not made in:
 * a lens opened from a file keeps the radius it was saved with. A steep meridian that follows the flat one is
 * the same radius, said once.
 */
export function baseCurveProblems(spec: SimulationSpec): string[] {
  if (isOrthoK(spec)) return [];
  const ownSteep = spec.toric && hundredths(spec.p.r0s) !== hundredths(spec.p.r0);
  return [
    settingProblem(spec, "r0", "r0", true),
    ownSteep ? settingProblem(spec, "r0s", "r'0", true) : null,
  ].flatMap((problem) => problem ?? []);
}
