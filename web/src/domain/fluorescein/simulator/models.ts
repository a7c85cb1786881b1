import { made_range, modelIdOf, out_of_range_text, PARAM } from "@/domain/lens";
import { rigidDesignOf } from "../simulation-spec";
import {
  correctionOf,
  isOrthoK,
  type OrthoKDesign,
  type OrthoKSettings,
  type OrthoKSpec,
  type RigidSettings,
  type RigidSpec,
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

/** The ortho-K settings that a fitter types, by the lens parameter each of them is. */
const ORTHOK_PARAMETERS = {
  K: PARAM.kParameter,
  Kp: PARAM.steepKParameter,
  M: PARAM.mParameter,
  H: PARAM.hParameter,
  P: PARAM.pParameter,
  Pp: PARAM.steepPParameter,
  C: PARAM.cParameter,
} as const satisfies Partial<Record<keyof OrthoKSettings, string>>;

export type OrthoKField = keyof typeof ORTHOK_PARAMETERS;

/** How the panel and the order name a setting: K' and P' for the steep meridian's. */
export const orthoKLabel = (field: OrthoKField): string => field.replace("p", "'");

interface Range {
  min: number;
  max: number;
}

/** The model an ortho-K lens is made as for a setting: the toric form once it has a cylinder, or for the cylinder. */
function madeAs(spec: OrthoKSpec, field: OrthoKField): string | null {
  const model = SIMULATOR_MODELS[modelKeyOf(spec)];
  if (model.family !== "orthok") return null;
  return modelIdOf("orthok", spec.p.C > 0 || field === "C" ? model.toricId : model.id);
}

/** A field's own range, narrowed to the values the model is made in for its parameter. */
function madeWithin(id: string, parameter: string, own: Range): Range {
  const made = made_range(id, parameter);
  return { min: Math.max(own.min, made.min), max: Math.min(own.max, made.max) };
}

/** What a field of an ortho-K trial lens takes: its own range, narrowed to the values its model is made in. */
export function orthoKFieldRange(spec: OrthoKSpec, field: OrthoKField, own: Range): Range {
  const id = madeAs(spec, field);
  return id ? madeWithin(id, ORTHOK_PARAMETERS[field], own) : own;
}

/** The base curves of a rigid trial lens, by the lens parameter each of them is. */
const RIGID_PARAMETERS = {
  r0: PARAM.baseCurve,
  r0s: PARAM.steepBaseCurve,
} as const satisfies Partial<Record<keyof RigidSettings, string>>;

export type RigidField = keyof typeof RIGID_PARAMETERS;

/**
 * What a base curve of a rigid trial lens takes: its own range, narrowed to the values its model is made in, so
 * that no lens is tried that cannot be made (a Solance AS of r0 9,80 with a clearance of 60 µm has no first zone).
 */
export const rigidFieldRange = (spec: RigidSpec, field: RigidField, own: Range): Range =>
  madeWithin(modelIdOf("rigid", spec.model), RIGID_PARAMETERS[field], own);

/** Why an ortho-K lens cannot be made: each of its settings outside its model's range. */
export function orthoKRangeProblems(spec: OrthoKSpec): string[] {
  const fields: OrthoKField[] = [
    "K",
    correctionOf(spec),
    "P",
    ...(spec.p.C > 0 ? (["C", "Kp", "Pp"] as const) : []),
  ];
  return fields.flatMap((field) => {
    const id = madeAs(spec, field);
    return (id && out_of_range_text(id, ORTHOK_PARAMETERS[field], spec.p[field], orthoKLabel(field))) || [];
  });
}
