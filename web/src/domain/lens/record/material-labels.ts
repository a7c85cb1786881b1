import { joinPresent } from "@/domain/text";
import { lastSegment, titleCase } from "./ids";

const MATERIAL_LABELS = new Map([
  ["boston_xo_100", "Boston XO (Dk100)"],
  ["boston_xo2_141", "Boston XO2 (Dk141)"],
  ["boston_eo_58", "Boston EO (Dk58)"],
  ["boston_es_18", "Boston ES (Dk18)"],
  ["boston_equalens_ii", "Boston Equalens II"],
  ["contamac_opt_26", "Contamac Optimum (Dk26)"],
  ["contamac_opt_65", "Contamac Optimum (Dk65)"],
  ["contamac_opt_100", "Contamac Optimum (Dk100)"],
  ["contamac_opt_125", "Contamac Optimum (Dk125)"],
  ["optimum_extra", "Optimum Extra"],
  ["optimum_comfort", "Optimum Comfort"],
  ["pmma", "PMMA"],
  ["other", "Autre"],
  ["sih", "Silicone Hydrogel"],
  ["soft_49", "Hydrophile (Dk49)"],
]);

const COLOR_LABELS = new Map([
  ["blue", "Bleu"],
  ["purple", "Violet"],
  ["green", "Vert"],
  ["red", "Rouge"],
  ["clear", "Transparent"],
  ["colorless", "Incolore"],
  ["light_blue", "Bleu clair"],
  ["dark_blue", "Bleu foncé"],
  ["light_green", "Vert clair"],
  ["dark_green", "Vert foncé"],
  ["yellow", "Jaune"],
  ["brown", "Marron"],
  ["grey", "Gris"],
  ["gray", "Gris"],
  ["orange", "Orange"],
  ["pink", "Rose"],
  ["black", "Noir"],
  ["white", "Blanc"],
  ["amber", "Ambre"],
]);

/** The label of a material id in any of the platform's forms, or of a bare material key. */
export function material_label(id: string): string {
  const key = lastSegment(id);
  return MATERIAL_LABELS.get(key) ?? titleCase(key);
}

export function color_label(id: string): string {
  const key = lastSegment(id);
  return COLOR_LABELS.get(key.toLowerCase()) ?? titleCase(key);
}

/** "Boston XO (Dk100) Violet". Null when the lens has neither. */
export const material_and_color_label = (material?: string | null, color?: string | null): string | null =>
  joinPresent([material && material_label(material), color && color_label(color)], " ") || null;
