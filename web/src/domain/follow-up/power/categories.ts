import { differs } from "../changes";

export const POWER_CATEGORIES = {
  US: "Unifocale sphérique",
  UTE: "Unifocale torique externe",
  UTI: "Unifocale torique interne",
  UBITO: "Unifocale bitorique",
  MS: "Multifocale sphérique",
  MTE: "Multifocale torique externe",
  MTI: "Multifocale torique interne",
  MBITO: "Multifocale bitorique",
} as const;

/** Single vision or multifocal, then: spherical, front toric, back toric or both. */
export type PowerCategory = keyof typeof POWER_CATEGORIES;

export const hasToricBack = (category: PowerCategory): boolean => /TI|BITO/.test(category);
export const hasToricFront = (category: PowerCategory): boolean => /TE|BITO/.test(category);

const MODELS: Record<PowerCategory, readonly string[]> = {
  US: [
    "NERIO ZYM",
    "NERIO Vantor",
    "NERIO AS XL",
    "NERIO AS DT",
    "NERIO DS",
    "PLIMO",
    "WETRIX",
    "SANVEL BREVIK",
    "SANVEL HYBRIDE",
    "KYMO",
    "KYMO DT",
    "KYMOK",
    "KYMOK DT",
    "NERIO CLASSIQUE",
    "NERIO CONFORT",
    "NERIO DI",
    "NERIO DI DT",
    "NERIO INDIVIDUELLE",
    "NERIO K",
    "NERIO K DT",
    "FENZA",
    "FENZA DT",
    "WOLDE",
    "WOLDE DT",
  ],
  UTE: [
    "NERIO ZYM TE",
    "NERIO Vantor TE",
    "NERIO AS XL TE",
    "NERIO DS TE",
    "PLIMO TE",
    "KYMO TE",
    "KYMOK TE",
    "NERIO DI TE",
    "NERIO K TE",
    "FENZA TE",
    "WOLDE TE",
  ],
  UTI: [
    "NERIO ZYM TI",
    "NERIO Vantor TI",
    "NERIO AS TI",
    "KYMO TI",
    "KYMOK TI",
    "NERIO DI TI",
    "NERIO K TI",
    "FENZA TI",
    "WOLDE TI",
  ],
  UBITO: ["NERIO Vantor Bito", "NERIO Bito", "KYMO Bito"],
  MS: [
    "Solance prog DS",
    "Solance prog AS",
    "TORVEK",
    "ILVO Flex",
    "ILVO Flex TE",
    "Falore Flex",
    "Falore Flex DT",
  ],
  MTE: ["Solance prog DS TE", "Solance prog AS TE", "TORVEK TE", "ILVO Flex DT", "Falore Flex TE"],
  MTI: ["Solance prog TI", "TORVEK TI", "ILVO Flex TI"],
  MBITO: ["Solance prog BITO"],
};

/** The tables know the Zymora range by its short name, and ignore case. */
export const sameModel = (tabled: string | undefined, label: string): boolean =>
  tabled?.toLowerCase() === label.toLowerCase().replace(/^nerio zymora/, "nerio zym");

export const listedCategory = (label: string): PowerCategory | undefined =>
  (Object.keys(MODELS) as PowerCategory[]).find((category) =>
    MODELS[category].some((model) => sameModel(model, label)),
  );

/** The model's category; for one that is not listed, what its name and the lens itself suggest. */
export function categoryOf(
  label: string,
  lens: { r0: number; steepR0: number; addition: number },
): PowerCategory {
  const named = label.toUpperCase().match(/(?:^| )(TE|TI|BITO)$/)?.[1];
  const geometry = named ?? (differs(lens.steepR0, lens.r0) ? "TI" : "S");
  return listedCategory(label) ?? (`${lens.addition > 0 ? "M" : "U"}${geometry}` as PowerCategory);
}
