import { lastSegment, material_id, materialIndex } from "@/domain/lens";

/** The materials by the short names that fitters use, in the order they are offered. */
const MATERIALS = {
  ES: "boston_es_18",
  EO: "boston_eo_58",
  XO: "boston_xo_100",
  XO2: "boston_xo2_141",
  divers: "other",
  "opt 26": "contamac_opt_26",
  "opt 65": "contamac_opt_65",
  "opt 100": "contamac_opt_100",
  "opt 125": "contamac_opt_125",
  PMMA: "pmma",
};

export type MaterialKey = keyof typeof MATERIALS;

export const MATERIAL_KEYS = Object.keys(MATERIALS) as MaterialKey[];

/** The first fragment found in a material's id names it. */
const FRAGMENTS: readonly [string, MaterialKey][] = [
  ["xo2", "XO2"],
  ["xo", "XO"],
  ["eo", "EO"],
  ["es", "ES"],
  ["pmma", "PMMA"],
  ["opt_26", "opt 26"],
  ["opt_65", "opt 65"],
  ["opt_100", "opt 100"],
  ["opt_125", "opt 125"],
  ["other", "divers"],
];

/** The material that the id names, if it names one of these. */
export function knownMaterialKey(materialId: string | null | undefined): MaterialKey | undefined {
  const name = lastSegment(materialId ?? "").toLowerCase();
  return FRAGMENTS.find(([fragment]) => name.includes(fragment))?.[1];
}

export const materialKeyOf = (materialId: string | null | undefined): MaterialKey =>
  knownMaterialKey(materialId) ?? "XO";

export const refractiveIndex = (key: MaterialKey): number => materialIndex(material_id(MATERIALS[key]));
