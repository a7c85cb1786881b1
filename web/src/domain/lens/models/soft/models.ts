import { constantRule, type RuleSet } from "../../engine/rule";
import { PARAM } from "../../record/lens-record";
import { modelIdOf } from "../../record/lens-type";
import { defineModel, type LensModelDefinition } from "../definition";
import { SOFT_FAMILIES, type SoftFamily } from "./families";
import { softRules } from "./rules";

interface SoftModelDefinition extends LensModelDefinition {
  family: SoftFamily;
  designer: string;
}

const MODELS: [key: string, designer: string, family: SoftFamily, toric: boolean][] = [
  ["zymora_silicone", "SoftZymoraSilicone", "zymora", false],
  ["zymora_silicone_toric", "SoftZymoraSiliconeToric", "zymora", true],
  ["sovra_s", "SoftSovraS", "sovra", false],
  ["sovra_t", "SoftSovraT", "sovra", true],
  ["ilvo_t", "SoftDODEV", "ilvot", false],
  ["ilvo_tt", "SoftDOREVa", "ilvot", true],
  ["sovra_multifocal_near", "SoftSovraMultifocal", "sovra_multi", false],
  ["sovra_multifocal_distance", "SoftSovraMultifocal", "sovra_multi", false],
  ["sovra_multifocal_toric_near", "SoftSovraMultifocalToric", "sovra_multi", true],
  ["sovra_multifocal_toric_distance", "SoftSovraMultifocalToric", "sovra_multi", true],
];

const ZYMORA_RULES: RuleSet = {
  [PARAM.gradientComplement]: constantRule(0),
  [PARAM.gradientEndComplement]: constantRule(0),
  [PARAM.centreThicknessComplement]: constantRule(0),
  [PARAM.stabilizedFrontOpticalZoneDiameter]: constantRule(0),
};

export const SOFT_MODELS: readonly SoftModelDefinition[] = MODELS.map(([key, designer, family, toric]) => ({
  ...defineModel({
    id: modelIdOf("soft", key),
    toric,
    rules: { ...softRules(SOFT_FAMILIES[family], toric), ...(family === "zymora" && ZYMORA_RULES) },
  }),
  family,
  designer,
}));
