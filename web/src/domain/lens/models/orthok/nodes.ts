import { intermediate } from "../../engine/rule";
import { PARAM } from "../../record/lens-record";

/** The nodes of the flat meridian. A lens that is not toric has only these, fitted to the mean cornea. */
export const FLAT = {
  k: PARAM.kParameter as string,
  p: PARAM.pParameter as string,
  referenceRadius: intermediate("kfref"),
  referenceEccentricity: intermediate("excfref"),
  cornealSag4: intermediate("flecheflat4"),
  cornealSag5: intermediate("flecheflat5"),
  lensSag4: intermediate("flecheflatc4"),
  lensSag5: intermediate("flecheflatc5"),
  lensRadius: intermediate("cr"),
  target: intermediate("target"),
  baseDiameter: intermediate("backFlatOpticalDiameter"),
};

export type MeridianNodes = typeof FLAT;

export const STEEP: MeridianNodes = {
  k: PARAM.steepKParameter,
  p: PARAM.steepPParameter,
  referenceRadius: intermediate("ksref"),
  referenceEccentricity: intermediate("excsref"),
  cornealSag4: intermediate("flechesteep4"),
  cornealSag5: intermediate("flechesteep5"),
  lensSag4: intermediate("flechesteepc4"),
  lensSag5: intermediate("flechesteepc5"),
  lensRadius: intermediate("crs"),
  target: intermediate("targetsteeep"),
  baseDiameter: intermediate("backSteepOpticalDiameter"),
};

export const TEAR_LAYER = intermediate("tlt");

export type Scope = "flat" | "steep" | "mean";

export const nodesOf = (scope: Scope): MeridianNodes => (scope === "steep" ? STEEP : FLAT);

/** The cornea's sag where the reverse zone ends, and where the alignment zones end. */
export const INNER_SAG: Record<Scope, string> = {
  flat: intermediate("flechekfdiam1"),
  steep: intermediate("flecheksdiam1"),
  mean: intermediate("flechekmdiam1"),
};

export const OUTER_SAG: Record<Scope, string> = {
  flat: intermediate("flechekfdiam3"),
  steep: intermediate("flecheksdiam3"),
  mean: intermediate("flechekmdiam3"),
};

/** What the fitter adds to the base diameter of the optical zone. */
export const OPTICAL_COMPLEMENT: Record<Scope, string> = {
  flat: PARAM.backFlatOpticalComplementaryDiameter,
  steep: PARAM.backSteepOpticalComplementaryDiameter,
  mean: PARAM.backOpticalZoneDiameter,
};

/** What the fitter adds to the tear layer at those two places. */
export const TEAR_COMPLEMENTS = {
  flat: {
    inner: PARAM.complementaryTearLayerThicknessAtFirstRadiusEnd,
    outer: PARAM.complementaryTearLayerThicknessAtThirdRadiusEnd,
  },
  steep: {
    inner: PARAM.complementaryTearLayerThicknessAtFirstSteepRadiusEnd,
    outer: PARAM.complementaryTearLayerThicknessAtThirdSteepRadiusEnd,
  },
};

/** The scopes of a lens's meridians. */
export const scopesOf = (toric: boolean): Scope[] => (toric ? ["flat", "steep"] : ["mean"]);
