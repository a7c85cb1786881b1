import type { Rule } from "../../engine/rule";
import { PARAM } from "../../record/lens-record";
import { modelIdOf } from "../../record/lens-type";
import { defineModel, type LensModelDefinition } from "../definition";
import {
  duruzuzodoGeometry,
  type Geometry,
  hyperopicGeometry,
  myopicGeometry,
  nearMyopicGeometry,
  orthoKBuilder,
} from "./builders";
import { fitRules } from "./fit-rules";
import { OPTICAL_COMPLEMENT } from "./nodes";
import { type OpticalDesign, opticalZoneRules } from "./optical-zone-rules";
import {
  C_BY_SPHERE_RULE,
  C_FROM_H_RULE,
  C_FROM_M_RULE,
  H_RULE,
  isHyperopicSphere,
  M_BY_SPHERE_RULE,
  M_REFUSED_RULE,
  M_RULE,
} from "./power-rules";

/** What a spherical model and its toric twin share. */
interface Design extends OpticalDesign {
  m: Rule;
  c: Rule;
  geometry: Geometry;
}

const MYOPIC: Design = {
  reserve: "M",
  method: "M",
  near: false,
  m: M_RULE,
  c: C_FROM_M_RULE,
  geometry: myopicGeometry,
};
const MYOPIC_NEAR: Design = { ...MYOPIC, near: true, c: C_BY_SPHERE_RULE, geometry: nearMyopicGeometry };
const HYPEROPIC: Design = {
  reserve: "H",
  method: "H",
  near: false,
  m: M_REFUSED_RULE,
  c: C_FROM_H_RULE,
  geometry: hyperopicGeometry,
};
const HYPEROPIC_NEAR: Design = { ...HYPEROPIC, near: true };
const DURUZUZODO: Design = {
  reserve: "M",
  method: "P",
  near: false,
  m: M_BY_SPHERE_RULE,
  c: C_BY_SPHERE_RULE,
  geometry: duruzuzodoGeometry,
};

const MODELS: { key: string; design: Design; toric: boolean; extraComputed?: string[] }[] = [
  { key: "vmxm", design: MYOPIC, toric: false, extraComputed: [OPTICAL_COMPLEMENT.mean] },
  {
    key: "vmxt",
    design: MYOPIC,
    toric: true,
    extraComputed: [OPTICAL_COMPLEMENT.flat, OPTICAL_COMPLEMENT.steep],
  },
  { key: "vmxh", design: HYPEROPIC, toric: false },
  { key: "vmxht", design: HYPEROPIC, toric: true },
  { key: "vmxm_near", design: MYOPIC_NEAR, toric: false },
  { key: "vodo_near", design: MYOPIC_NEAR, toric: true },
  { key: "vmxh_near", design: HYPEROPIC_NEAR, toric: false },
  { key: "vmxht_near", design: HYPEROPIC_NEAR, toric: true },
  { key: "vmx_duruzuzodo_sph", design: DURUZUZODO, toric: false },
  { key: "vmx_duruzuzodo_te", design: DURUZUZODO, toric: true },
];

export const ORTHOK_MODELS: readonly LensModelDefinition[] = MODELS.map(
  ({ key, design, toric, extraComputed }) =>
    defineModel({
      id: modelIdOf("orthok", key),
      toric,
      extraComputed,
      rules: {
        ...fitRules(toric),
        ...opticalZoneRules(design),
        [PARAM.mParameter]: design.m,
        [PARAM.hParameter]: H_RULE,
        [PARAM.cParameter]: design.c,
      },
      fluoBuilder: orthoKBuilder(design.geometry, toric),
    }),
);

/**
 * Whether the model's M (or H) follows its K the hyperopia way on an eye of this sphere: a steeper K then
 * lowers it, where a myopic reserve rises by as much. Null for a model that is not computed here.
 */
export function reservesHyperopia(modelId: string, sphere: number | null): boolean | null {
  const design = MODELS.find(({ key }) => modelIdOf("orthok", key) === modelId.toLowerCase())?.design;
  if (!design) return null;
  if (design.m === M_BY_SPHERE_RULE) return sphere !== null && isHyperopicSphere(sphere);
  return design.reserve === "H";
}
