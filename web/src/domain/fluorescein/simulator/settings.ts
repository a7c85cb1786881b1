import { roundHalfAway } from "@/domain/numbers";
import {
  alignKera,
  initialKeraSettings,
  type KeraSettings,
  keraEccentricities,
  radiiWithin,
} from "../designs/kera";
import type { ConicCornea } from "../keratometry-cornea";
import { rigidDesignOf } from "../simulation-spec";
import {
  DEFAULT_ADDITION,
  DEFAULT_SOLANCE_CLEARANCE,
  isOrthoK,
  NO_COMPLEMENTS,
  type OrthoKSettings,
  type RigidSettings,
  type SimulationSpec,
} from "../spec";
import {
  downToTwentieth,
  solanceBaseCurve,
  solanceSteepBaseCurve,
  toricVantorBaseCurve,
  torvekBaseCurve,
  toTwentieth,
  vantorBaseCurve,
} from "../start-values";
import { modelKeyOf, type RigidFamily, SIMULATOR_MODELS, type SimulatorModel } from "./models";

export type KeraTrial = KeraSettings & {
  /** The eccentricities follow the radii. */
  autoEccentricity: boolean;
};

/** The trial lens of each family. */
export interface LensSettings extends Record<RigidFamily, RigidSettings> {
  vmxm: OrthoKSettings;
  vmxh: OrthoKSettings;
  /** Of the near ortho-K models. */
  addition: number;
  kera: KeraTrial;
}

/** Trial lenses drawn from the keratometry alone. */
export function settingsFromKeratometry({ kFlat, kSteep, axisFlat: axisDeg }: ConicCornea): LensSettings {
  const rigid = (diameter: number, r0: number, r0s = r0): RigidSettings => ({
    ...NO_COMPLEMENTS,
    diameter,
    r0,
    r0s,
    axisDeg,
  });
  const orthoK = (peripheryShift: number, M: number, H: number): OrthoKSettings => {
    const K = downToTwentieth(kFlat);
    const P = roundHalfAway(K + peripheryShift, 2);
    const complements = { complOzoFlat: 0, complOzoSteep: 0, complTltR5: 0 };
    return { K, Kp: K, M, H, C: 0, P, Pp: P, diameter: 10.2, axisDeg, ...complements, myopiaControl: false };
  };
  return {
    vantor: rigid(10.2, vantorBaseCurve(kFlat)),
    toricVantor: rigid(10.2, toricVantorBaseCurve(kFlat, 10.2), toricVantorBaseCurve(kSteep, 10.2)),
    fourCurve: rigid(10.5, solanceBaseCurve((kFlat + kSteep) / 2, 10.5), solanceSteepBaseCurve(kSteep, 10.5)),
    solanceAs: { ...rigid(9.8, toTwentieth(kFlat)), complDeg: DEFAULT_SOLANCE_CLEARANCE },
    torvek: rigid(9.6, torvekBaseCurve(kFlat, kSteep)),
    nerioAs: rigid(10.5, toTwentieth(kFlat), toTwentieth(kSteep)),
    vmxm: orthoK(0.1, 4, 0),
    vmxh: orthoK(0.05, 0, 1.5),
    addition: DEFAULT_ADDITION,
    kera: { ...initialKeraSettings(kFlat, kSteep), autoEccentricity: true },
  };
}

/** Makes this lens the trial lens of its family. */
export function withLens(settings: LensSettings, spec: SimulationSpec): LensSettings {
  if (isOrthoK(spec)) return { ...settings, [spec.kind]: spec.p, addition: spec.add };
  // Of the four-curve lenses only the Solance TI has a steep meridian: the others leave it as it is.
  const { r0s, axisDeg } = spec.kind === "solanceds" ? settings.fourCurve : spec.p;
  return { ...settings, [SIMULATOR_MODELS[modelKeyOf(spec)].family]: { ...spec.p, r0s, axisDeg } };
}

/** The trial lens of a model; null for NERIO KERA, which no lens record describes. */
export function trialSpec(model: SimulatorModel, settings: LensSettings): SimulationSpec | null {
  if (model.family === "kera") return null;
  const origin = { model: model.id, ignored: [] };
  if (model.family === "orthok") {
    const { kind, variant } = model;
    return { ...origin, kind, variant, add: settings.addition, p: settings[kind] };
  }
  const design = rigidDesignOf(model.id);
  return design ? { ...origin, ...design, p: settings[model.family] } : null;
}

/** Without a cylinder the steep meridian follows the flat one; given one, it starts from the cornea's. */
export function editOrthoK(
  lens: OrthoKSettings,
  change: Partial<OrthoKSettings>,
  cornea: ConicCornea,
): OrthoKSettings {
  const next = { ...lens, ...change };
  if (lens.C === 0 && next.C > 0) {
    const Kp = downToTwentieth(cornea.kSteep);
    return { ...next, Kp, Pp: roundHalfAway(Kp + 0.05, 2) };
  }
  if (next.C !== 0) return next;
  if (lens.C !== 0) return { ...next, Kp: next.K, Pp: next.P };
  return { ...next, Kp: change.K ?? next.Kp, Pp: change.P ?? next.Pp };
}

export function editKera(lens: KeraTrial, change: Partial<KeraTrial>): KeraTrial {
  const next = { ...lens, RQ4: change.Rs ?? lens.RQ4, ...change };
  return next.autoEccentricity ? { ...next, ...keraEccentricities(next) } : next;
}

/**
 * The radii and the rotation that lay a NERIO KERA along the cornea's meridians: each radius the nearest that
 * the lens takes with its optical zone.
 */
export const keraAlignment = ({ kFlat, kSteep, axisFlat }: ConicCornea, lens: Pick<KeraSettings, "dzo">) => ({
  ...radiiWithin(alignKera(kFlat, kSteep), lens),
  rotation: Math.round(axisFlat) % 180,
});
