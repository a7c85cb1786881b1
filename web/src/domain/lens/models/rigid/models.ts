import type { FluoBuilder } from "../../back-surface/meridian";
import {
  asphericEdgeLift,
  asphericThreeZones,
  fourSphericalZones,
  gradedZones,
  gradedZonesFixedCentre,
  progressiveThreeZones,
  twoZonesOneBaseCurve,
  twoZonesPerMeridian,
} from "../../back-surface/rigid-builders";
import { PARAM } from "../../record/lens-record";
import { modelIdOf } from "../../record/lens-type";
import { defineModel, type LensModelDefinition } from "../definition";
import { type RigidFamily, rigidRules } from "./rules";

type Row = [
  key: string,
  family: RigidFamily,
  toric: boolean,
  builder: (toric: boolean) => FluoBuilder,
  label?: string,
];

const MODELS: Row[] = [
  ["nerio_vantor", "nerio", false, gradedZones],
  ["nerio_vantor_te", "nerio", false, gradedZones],
  ["nerio_vantor_ti", "nerio", true, gradedZones],
  ["nerio_vantor_bito", "nerio", true, gradedZones],
  ["nerio_zym", "nerio", false, gradedZonesFixedCentre],
  ["nerio_zym_te", "nerio", false, gradedZonesFixedCentre],
  ["nerio_zym_ti", "nerio", true, gradedZonesFixedCentre],
  ["nerio_as_xl", "nerio", false, () => asphericThreeZones],
  ["nerio_as_xl_te", "nerio", false, () => asphericThreeZones],
  ["nerio_as_ti", "nerio", true, () => twoZonesPerMeridian],
  ["nerio_as_dt", "nerio", true, () => twoZonesOneBaseCurve],
  ["nerio_bito", "nerio", true, () => twoZonesPerMeridian],
  ["nerio_ds", "nerio_ds", false, fourSphericalZones],
  ["nerio_ds_te", "nerio_ds", false, fourSphericalZones],
  ["torvek", "torvek", false, progressiveThreeZones],
  ["torvek_te", "torvek", false, progressiveThreeZones],
  ["torvek_ti", "torvek", true, progressiveThreeZones],
  ["solance_prog_ds", "solance_prog", false, fourSphericalZones, "Solance Progressive DS"],
  ["solance_prog_ds_te", "solance_prog", false, fourSphericalZones, "Solance Progressive DS TE"],
  ["solance_prog_ti", "solance_prog", true, fourSphericalZones, "Solance Progressive TI"],
  ["solance_prog_bito", "solance_prog", true, fourSphericalZones, "Solance Progressive Bito"],
  ["solance_prog_as", "solance_prog_as", false, () => asphericEdgeLift, "Solance Progressive AS"],
  ["solance_prog_as_te", "solance_prog_as", false, () => asphericEdgeLift, "Solance Progressive AS TE"],
];

/** The models whose back surface is graded, their edge clearance a tear layer's, not an edge lift's. */
export const GRADED_RIGID_MODEL_IDS: ReadonlySet<string> = new Set(
  MODELS.filter(([, , , builder]) => builder === gradedZones || builder === gradedZonesFixedCentre).map(
    ([key]) => modelIdOf("rigid", key),
  ),
);

export const RIGID_MODELS: readonly LensModelDefinition[] = MODELS.map(
  ([key, family, toric, builder, label]) =>
    defineModel({
      id: modelIdOf("rigid", key),
      label,
      toric,
      extraComputed: family.startsWith("solance_prog") ? [PARAM.nearVisionSegmentHeight] : [],
      rules: rigidRules(family, toric),
      fluoBuilder: builder(toric),
    }),
);

/** Whether the model's diameter is chosen from the eyelid measures. */
export const usesEyelidBiometry = (modelId: string | null | undefined): boolean =>
  MODELS.some(([key, family]) => family === "solance_prog" && modelIdOf("rigid", key) === modelId);
