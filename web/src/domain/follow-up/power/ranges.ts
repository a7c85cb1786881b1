import { sameModel } from "./categories";

export const GEOMETRY_WORDS = {
  sph: "sphérique",
  te: "torique externe",
  ti: "torique interne",
  bito: "bitorique",
  dt: "à dégagement torique",
} as const;

export type Geometry = keyof typeof GEOMETRY_WORDS;

/** The label of the model of each geometry that a range is made in. */
type ModelRange = Partial<Record<Geometry, string>>;

const RANGES: readonly ModelRange[] = [
  { sph: "NERIO ZYM", te: "NERIO ZYM TE", ti: "NERIO ZYM TI" },
  { sph: "NERIO Vantor", te: "NERIO Vantor TE", ti: "NERIO Vantor TI", bito: "NERIO Vantor Bito" },
  { sph: "NERIO AS XL", te: "NERIO AS XL TE", ti: "NERIO AS TI", bito: "NERIO Bito", dt: "NERIO AS DT" },
  { sph: "NERIO DS", te: "NERIO DS TE" },
  { sph: "Solance prog DS", te: "Solance prog DS TE", ti: "Solance prog TI", bito: "Solance prog BITO" },
  { sph: "Solance prog AS", te: "Solance prog AS TE" },
  { sph: "TORVEK", te: "TORVEK TE", ti: "TORVEK TI" },
  { sph: "PLIMO", te: "PLIMO TE" },
  { sph: "ILVO Flex", te: "ILVO Flex TE", ti: "ILVO Flex TI", dt: "ILVO Flex DT" },
  { sph: "KYMO", te: "KYMO TE", ti: "KYMO TI", bito: "KYMO Bito", dt: "KYMO DT" },
  { sph: "KYMOK", te: "KYMOK TE", ti: "KYMOK TI", dt: "KYMOK DT" },
  { sph: "NERIO DI", te: "NERIO DI TE", ti: "NERIO DI TI", dt: "NERIO DI DT" },
  { sph: "NERIO K", te: "NERIO K TE", ti: "NERIO K TI", dt: "NERIO K DT" },
  { sph: "Falore Flex", te: "Falore Flex TE", dt: "Falore Flex DT" },
  { sph: "FENZA", te: "FENZA TE", ti: "FENZA TI", dt: "FENZA DT" },
  { sph: "WOLDE", te: "WOLDE TE", ti: "WOLDE TI", dt: "WOLDE DT" },
];

/** The range that a model belongs to, and its geometry there. */
export function rangeOf(label: string): { range: ModelRange; geometry: Geometry } | null {
  for (const range of RANGES) {
    const geometry = (Object.keys(range) as Geometry[]).find((key) => sameModel(range[key], label));
    if (geometry) return { range, geometry };
  }
  return null;
}
