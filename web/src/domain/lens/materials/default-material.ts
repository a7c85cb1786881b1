import type { BySide, Side } from "@/domain/side";
import { isMultifocalModel } from "../catalogue/model-display";
import { lastSegment } from "../record/ids";
import { familyOfModel } from "../record/lens-type";
import { type MaterialOffer, offered } from "./offered";

export interface MaterialContext {
  child?: boolean;
  presbyopic?: boolean;
  staff?: boolean;
}

export interface MaterialChoice {
  material: string;
  color: string;
}

/** The first choice for a rigid lens. Where the two eyes' tints differ, the wearer can tell the lenses apart. */
const PROFILES: Record<string, { material: string; colors: BySide<string> }> = {
  child: { material: "boston_xo2_141", colors: { OD: "purple", OG: "blue" } },
  presbyopic: { material: "boston_es_18", colors: { OD: "light_blue", OG: "light_blue" } },
  adult: { material: "boston_eo_58", colors: { OD: "light_blue", OG: "gray" } },
};

interface Ranking {
  order: string[];
  staffOnly?: string[];
}

const CONTAMAC = ["contamac_opt_125", "contamac_opt_100", "contamac_opt_65", "contamac_opt_26"];
const LOWER_DK = ["boston_xo_100", "boston_eo_58", "boston_es_18", "pmma"];

const RANKINGS = {
  orthok: { order: ["boston_xo_100", "contamac_opt_100", "contamac_opt_125", "boston_xo2_141"] },
  soft: { order: ["sih", "soft_49"] },
  rigid: {
    order: [
      "contamac_opt_65",
      "contamac_opt_125",
      "contamac_opt_100",
      "contamac_opt_26",
      "boston_xo2_141",
      ...LOWER_DK,
    ],
    staffOnly: ["pmma"],
  },
  solance: {
    order: [
      "contamac_opt_65",
      "contamac_opt_26",
      "contamac_opt_100",
      "contamac_opt_125",
      "boston_es_18",
      "boston_eo_58",
      "boston_xo_100",
      "boston_xo2_141",
      "pmma",
    ],
    staffOnly: ["pmma"],
  },
  child: { order: ["boston_xo2_141", ...CONTAMAC, ...LOWER_DK], staffOnly: [...CONTAMAC, "pmma"] },
  childXl: { order: [...CONTAMAC, "boston_xo2_141", ...LOWER_DK], staffOnly: [...CONTAMAC, ...LOWER_DK] },
} satisfies Record<string, Ranking>;

function rankingFor(lensId: string, child = false): Ranking {
  const family = familyOfModel(lensId);
  if (family === "orthok" || family === "soft") return RANKINGS[family];
  if (child) return lensId.includes(":nerio_as_xl") ? RANKINGS.childXl : RANKINGS.child;
  return lensId.includes(":solance_prog_") ? RANKINGS.solance : RANKINGS.rigid;
}

function profileFor(lensId: string, { child, presbyopic }: MaterialContext) {
  if (child) return PROFILES.child;
  return presbyopic || isMultifocalModel(lensId) ? PROFILES.presbyopic : PROFILES.adult;
}

function preferredColor(lensId: string, side: Side, materialKey: string): string {
  if (familyOfModel(lensId) === "orthok")
    return side === "OD" || materialKey === "contamac_opt_100" ? "purple" : "blue";
  return materialKey === "boston_eo_58" || materialKey === "boston_es_18" ? "light_blue" : "blue";
}

const offerOf = (offers: MaterialOffer[], key: string) =>
  offers.find(({ material }) => lastSegment(material) === key);

const choose = ({ material, colors }: MaterialOffer, colorKey: string): MaterialChoice => ({
  material,
  color: colors.find((color) => lastSegment(color) === colorKey) ?? colors[0],
});

/** Null for a model without materials. */
export function defaultMaterial(
  lensId: string,
  side: Side,
  context: MaterialContext = {},
): MaterialChoice | null {
  const offers = offered(lensId);
  if (offers.length === 0) return null;

  if (familyOfModel(lensId) === "rigid") {
    const profile = profileFor(lensId, context);
    const offer = offerOf(offers, profile.material);
    if (offer) return choose(offer, profile.colors[side]);
  }
  const { order, staffOnly = [] } = rankingFor(lensId, context.child);
  const allowed = order.filter((key) => context.staff || !staffOnly.includes(key));
  const offer = allowed.map((key) => offerOf(offers, key)).find(Boolean) ?? offers[0];
  return choose(offer, preferredColor(lensId, side, lastSegment(offer.material)));
}

/** The default colour if `material` is the default material, else null. Its id takes the material's form. */
export function defaultColourFor(
  lensId: string,
  side: Side,
  material: string | null | undefined,
  context: MaterialContext = {},
): string | null {
  const choice = defaultMaterial(lensId, side, context);
  if (!choice || !material || lastSegment(material) !== lastSegment(choice.material)) return null;
  const offer = offerOf(offered(lensId, material), lastSegment(material));
  return offer ? choose(offer, lastSegment(choice.color)).color : null;
}
