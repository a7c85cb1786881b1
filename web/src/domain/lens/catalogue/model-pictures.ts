import { lastSegment } from "../record/ids";

/** The drawings of the lens designs, one a family of models that look alike. */
export const PICTURE_KEYS = [
  "vmxht",
  "vmxm-near",
  "vodo-near",
  "vmxh-near",
  "vmxht-near",
  "vmx-duruzuzodo-sph",
  "vmx-duruzuzodo-te",
  "nerio-as-ti",
  "nerio-as-dt",
  "nerio-bito",
  "solance-prog",
  "nerio-vantor",
  "vmxm",
  "vodo",
  "vmxh",
  "torvek",
  "nerio-as-xl",
  "nerio-ds",
  "nerio-zymora",
] as const;

export type PictureKey = (typeof PICTURE_KEYS)[number];

export interface ModelPicture {
  key: PictureKey;
  caption: string;
}

const EXACT: Readonly<Record<string, ModelPicture>> = {
  vmxht: { key: "vmxht", caption: "VMX HT" },
  vmxm_near: { key: "vmxm-near", caption: "VMX M Near" },
  vodo_near: { key: "vodo-near", caption: "VMX T Near" },
  vmxh_near: { key: "vmxh-near", caption: "VMX H Near" },
  vmxht_near: { key: "vmxht-near", caption: "VMX HT Near" },
  vmx_duruzuzodo_sph: { key: "vmx-duruzuzodo-sph", caption: "VMX Duruzuzodo" },
  vmx_duruzuzodo_te: { key: "vmx-duruzuzodo-te", caption: "VMX Duruzuzodo Torique" },
  nerio_as_ti: { key: "nerio-as-ti", caption: "NERIO AS TI" },
  nerio_as_dt: { key: "nerio-as-dt", caption: "NERIO AS DT" },
  nerio_bito: { key: "nerio-bito", caption: "NERIO Bito" },
};

/** Tried in this order once no exact name matched. */
const FAMILIES: readonly [(name: string) => boolean, ModelPicture][] = [
  [(name) => name.startsWith("solance_prog"), { key: "solance-prog", caption: "Solance progressive" }],
  [(name) => name.startsWith("nerio_vantor"), { key: "nerio-vantor", caption: "NERIO Vantor" }],
  [(name) => name === "vmxm", { key: "vmxm", caption: "VMX M" }],
  [(name) => name === "vodo", { key: "vodo", caption: "VMX T" }],
  [(name) => name === "vmxh", { key: "vmxh", caption: "VMX H" }],
  [(name) => name.startsWith("torvek"), { key: "torvek", caption: "TORVEK" }],
  [(name) => name.startsWith("nerio_as_xl"), { key: "nerio-as-xl", caption: "NERIO AS XL" }],
  [(name) => name.startsWith("nerio_ds"), { key: "nerio-ds", caption: "NERIO DS" }],
  [(name) => name.startsWith("nerio_zym"), { key: "nerio-zymora", caption: "NERIO Zymora" }],
];

/** The drawing of a model, chosen by the last segment of its id. Null for a model that has none. */
export function model_picture(modelId: string | null | undefined): ModelPicture | null {
  if (!modelId) return null;
  const name = lastSegment(modelId);
  return EXACT[name] ?? FAMILIES.find(([matches]) => matches(name))?.[1] ?? null;
}
