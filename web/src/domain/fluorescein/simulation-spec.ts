import { lastSegment, type ParameterKey, parameterKey, readParameters } from "@/domain/lens";
import { roundHalfAway } from "@/domain/numbers";
import { myopiaControlComplements } from "./designs/orthok";
import {
  DEFAULT_ADDITION,
  DEFAULT_SOLANCE_CLEARANCE,
  type OrthoKSettings,
  type OrthoKSpec,
  type RigidDesign,
  type RigidSettings,
  type RigidSpec,
  type SimulationSpec,
} from "./spec";

/** A lens record's parameters, as loosely as they may be stored. */
export type LensParameters = readonly { name: string; value: unknown }[] | null | undefined;

type Values = Partial<Record<ParameterKey, number>>;

const RIGID_DESIGNS = new Map<string, RigidDesign>([
  ["nerio_vantor", { kind: "neriovantor" }],
  ["nerio_vantor_te", { kind: "neriovantor-tor", variant: "te" }],
  ["nerio_vantor_ti", { kind: "neriovantor-tor", variant: "ti", toric: true }],
  ["nerio_vantor_bito", { kind: "neriovantor-tor", variant: "ti", toric: true }],
  ["nerio_zym", { kind: "neriozym" }],
  ["nerio_zym_te", { kind: "neriozym", variant: "te" }],
  ["nerio_zym_ti", { kind: "neriozym", toric: true }],
  ["nerio_as_xl", { kind: "nerioas", variant: "xl", toric: true }],
  ["nerio_as_xl_te", { kind: "nerioas", variant: "xlte" }],
  ["nerio_as_ti", { kind: "nerioas", variant: "ti", toric: true }],
  ["nerio_as_dt", { kind: "nerioas", variant: "dt" }],
  ["nerio_bito", { kind: "nerioas", variant: "bito", toric: true }],
  ["nerio_ds", { kind: "solanceds", nerio: true }],
  ["nerio_ds_te", { kind: "solanceds", nerio: true }],
  ["solance_prog_ds", { kind: "solanceds" }],
  ["solance_prog_ds_te", { kind: "solanceds" }],
  ["solance_prog_ti", { kind: "solanceti", toric: true }],
  ["solance_prog_bito", { kind: "solanceti", toric: true }],
  ["solance_prog_as", { kind: "solanceas", toric: true }],
  ["solance_prog_as_te", { kind: "solanceas", variant: "te" }],
  ["torvek", { kind: "torvek" }],
  ["torvek_te", { kind: "torvek", variant: "te" }],
  ["torvek_ti", { kind: "torvek", toric: true }],
]);

const DEFAULT_DIAMETERS: Record<RigidDesign["kind"], number> = {
  neriovantor: 9.6,
  "neriovantor-tor": 9.6,
  neriozym: 9.6,
  nerioas: 10.5,
  solanceds: 10.5,
  solanceti: 10.5,
  solanceas: 9.8,
  torvek: 9.6,
};

/** Labels, by parameter key, of what can be ordered on a design but is left out of its simulation. */
const NOT_MODELLED: Partial<Record<RigidDesign["kind"], Partial<Record<ParameterKey, string>>>> = {
  nerioas: {
    peripheralRadiusEccentricity1: "exc r1",
    steepPeripheralRadiusEccentricity1: "exc r1 serré",
    peripheralRadius2: "r2",
    zoneDiameter1: "Ø1",
    backOpticalZoneDiameter: "Øzo",
  },
  solanceas: { backOpticalZoneDiameter: "Øzo" },
  solanceti: {
    steepPeripheralRadius1: "r1 serré",
    steepPeripheralRadius2: "r2 serré",
    steepPeripheralRadius3: "r3 serré",
  },
};

const valuesByKey = (params: LensParameters): Values =>
  Object.fromEntries(readParameters(params).map(({ name, value }) => [parameterKey(name), value]));

const hasCorrection = (v: Values) => v.mParameter !== undefined || v.hParameter !== undefined;

function orthoKSettings(v: Values, K: number, eyeAxis: number, defaultDiameter: number): OrthoKSettings {
  const P = v.pParameter ?? K;
  const complOzoFlat = v.backFlatOpticalComplementaryDiameter ?? v.backOpticalZoneDiameter ?? 0;
  const complOzoSteep = v.backSteepOpticalComplementaryDiameter ?? complOzoFlat;
  return {
    K,
    Kp: v.steepKParameter ?? K,
    M: v.mParameter ?? 0,
    H: v.hParameter ?? 0,
    C: v.cParameter ?? 0,
    P,
    Pp: v.steepPParameter ?? P,
    diameter: v.totalDiameter ?? defaultDiameter,
    axisDeg: v.cylinderAxis ?? eyeAxis,
    complOzoFlat,
    complOzoSteep,
    complTltR5: v.complementaryTearLayerThicknessAtFifthRadiusEnd ?? 0,
    // A computed lens carries its myopia control in the complement, which must not apply twice.
    myopiaControl: (v.favor_myopia_control ?? 0) > 0 && complOzoFlat === 0 && complOzoSteep === 0,
  };
}

function orthoKSpec(v: Values, K: number, model: string, eyeAxis: number): OrthoKSpec {
  const kind = v.mParameter === undefined ? "vmxh" : "vmxm";
  const near = model.includes("_near") ? "near" : undefined;
  const variant = kind === "vmxm" && model.includes("duruzuzodo") ? "duruzuzodo" : near;
  const settings = orthoKSettings(v, K, eyeAxis, 10.6);
  return {
    kind,
    variant,
    model,
    ignored: [],
    add: v.addition ?? DEFAULT_ADDITION,
    p: kind === "vmxm" && !variant ? fromMyopiaControlZone(v, settings) : settings,
  };
}

/**
 * A myopic lens made for myopia control carries its 5 mm optical zone in its complement (5 mm less the zone it
 * would have without). It is drawn as a lens with myopia control whose complement counts from 5 mm: the zone
 * drawn is the same, the lens reads as made for myopia control, and turning that off gives the zone without.
 */
function fromMyopiaControlZone(v: Values, settings: OrthoKSettings): OrthoKSettings {
  if ((v.favor_myopia_control ?? 0) <= 0 || settings.myopiaControl) return settings;
  const [flat, steep] = myopiaControlComplements(settings);
  return {
    ...settings,
    myopiaControl: true,
    complOzoFlat: roundHalfAway(settings.complOzoFlat - flat, 2),
    complOzoSteep: roundHalfAway(settings.complOzoSteep - steep, 2),
  };
}

function rigidSettings(v: Values, r0: number, { kind }: RigidDesign, eyeAxis: number): RigidSettings {
  return {
    diameter: v.totalDiameter ?? DEFAULT_DIAMETERS[kind],
    r0,
    r0s: v.steepBaseCurve ?? r0,
    axisDeg: v.cornealAxis ?? eyeAxis,
    complOzoBack: v.backOpticalZoneDiameter ?? 0,
    complDeg: v.edgeClearance ?? (kind === "solanceas" ? DEFAULT_SOLANCE_CLEARANCE : 0),
    complDeg0: v.edgeClearanceAt0 ?? v.edgeClearance ?? 0,
    complDeg90: v.edgeClearanceAt90 ?? v.edgeClearance ?? 0,
    complTltR5: v.complementaryTearLayerThicknessAtFifthRadiusEnd ?? 0,
    complExcCornee: v.cornealEccentricity ?? 0,
    complR1: v.peripheralRadius1 ?? 0,
    complR2: v.peripheralRadius2 ?? 0,
    complR3: v.peripheralRadius3 ?? 0,
    complO1: v.zoneDiameter1 ?? 0,
    complO2: v.zoneDiameter2 ?? 0,
    complExcR1: v.peripheralRadiusEccentricity1 ?? 0,
    complExcR1s: v.steepPeripheralRadiusEccentricity1 ?? 0,
  };
}

/** The back surface that a rigid model, named by the last segment of its id, is made with. */
export const rigidDesignOf = (model: string): RigidDesign | undefined => RIGID_DESIGNS.get(model);

function rigidSpec(v: Values, model: string, eyeAxis: number): RigidSpec | null {
  const design = rigidDesignOf(model);
  if (!design || v.baseCurve === undefined) return null;
  const ignored = Object.entries(NOT_MODELLED[design.kind] ?? {}).flatMap(([key, label]) =>
    v[key as ParameterKey] ? [label] : [],
  );
  return { ...design, model, ignored, p: rigidSettings(v, v.baseCurve, design, eyeAxis) };
}

/** A lens record as the simulation sees it; null when it cannot be simulated. `eyeAxis` is the flat K axis. */
export function simulation_spec(
  params: LensParameters,
  modelId: string | null | undefined,
  eyeAxis?: number | null,
): SimulationSpec | null {
  const values = valuesByKey(params);
  const model = lastSegment(modelId ?? "");
  return values.kParameter !== undefined && hasCorrection(values)
    ? orthoKSpec(values, values.kParameter, model, eyeAxis ?? 0)
    : rigidSpec(values, model, eyeAxis ?? 0);
}

/** The main settings of a myopic ortho-K lens, without its complements; null for any other lens. */
export function orthok_sim_params(params: LensParameters, eyeAxis?: number | null): OrthoKSettings | null {
  const values = valuesByKey(params);
  if (values.kParameter === undefined || values.mParameter === undefined) return null;
  const settings = orthoKSettings(values, values.kParameter, eyeAxis ?? 0, 10.8);
  return { ...settings, complOzoFlat: 0, complOzoSteep: 0, complTltR5: 0, myopiaControl: false };
}
