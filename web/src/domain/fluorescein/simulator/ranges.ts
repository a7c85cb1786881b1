import { clamp, formatNumber, hundredths } from "@/domain/numbers";
import { isOrthoK, type SimulationSpec } from "../spec";
import { FOUR_CURVE_DIAMETERS, ORTHOK_DIAMETERS, TORVEK_DIAMETERS, VANTOR_DIAMETERS } from "../start-values";
import {
  baseCurveProblems,
  diameterProblem,
  madeChoices,
  madeWithin,
  modelKeyOf,
  type OrthoKSetting,
  orderedOffset,
  orthoKRangeProblems,
  parameterOf,
  type RigidFamily,
  type RigidSetting,
  SIMULATOR_MODELS,
  settingProblem,
  settingValue,
} from "./models";

/** What a control of the lens panel takes, in the setting's unit. */
export interface Range {
  min: number;
  max: number;
  step: number;
}

const BASE_CURVE = { min: 7.2, max: 8.6, step: 0.05 };
const TORVEK_BASE_CURVE = { min: 7, max: 8.4, step: 0.05 };
const ASPHERIC_BASE_CURVE = { min: 6.4, max: 9.8, step: 0.05 };
const ASPHERIC_DIAMETER = { min: 8.6, max: 11.5, step: 0.1 };
const AXIS = { min: 0, max: 180, step: 5 };
const LENGTH_COMPLEMENT = { min: -1, max: 1, step: 0.05 };
const CLEARANCE_COMPLEMENT = { min: -100, max: 100, step: 5 };
const ORTHOK_RADIUS = { min: 6, max: 11, step: 0.05 };
const ORTHOK_POWER = { min: 0, max: 25, step: 0.25 };

const GRADED = {
  complOzoBack: LENGTH_COMPLEMENT,
  complTltR5: CLEARANCE_COMPLEMENT,
  complExcCornee: { ...LENGTH_COMPLEMENT, step: 0.1 },
};

/** Each family's controls as the panel draws them, before the model narrows them. */
const RIGID_CONTROLS: Record<RigidFamily, Partial<Record<RigidSetting, Range>>> = {
  vantor: { r0: BASE_CURVE, complDeg: CLEARANCE_COMPLEMENT, ...GRADED },
  toricVantor: {
    r0: BASE_CURVE,
    r0s: BASE_CURVE,
    axisDeg: { ...AXIS, max: 175 },
    complDeg0: CLEARANCE_COMPLEMENT,
    complDeg90: CLEARANCE_COMPLEMENT,
    ...GRADED,
  },
  fourCurve: {
    r0: BASE_CURVE,
    r0s: BASE_CURVE,
    axisDeg: AXIS,
    complOzoBack: LENGTH_COMPLEMENT,
    complR1: LENGTH_COMPLEMENT,
    complR2: LENGTH_COMPLEMENT,
    complR3: LENGTH_COMPLEMENT,
    complO1: LENGTH_COMPLEMENT,
    complO2: LENGTH_COMPLEMENT,
  },
  torvek: {
    r0: TORVEK_BASE_CURVE,
    r0s: TORVEK_BASE_CURVE,
    axisDeg: AXIS,
    complExcR1: { min: -0.4, max: 0.5, step: 0.05 },
    complExcR1s: { min: -0.4, max: 0.5, step: 0.05 },
  },
  nerioAs: { diameter: ASPHERIC_DIAMETER, r0: ASPHERIC_BASE_CURVE, r0s: ASPHERIC_BASE_CURVE, axisDeg: AXIS },
  solanceAs: {
    diameter: ASPHERIC_DIAMETER,
    r0: ASPHERIC_BASE_CURVE,
    r0s: ASPHERIC_BASE_CURVE,
    axisDeg: AXIS,
    complDeg: { min: 0, max: 60, step: 5 },
  },
};

const ORTHOK_CONTROLS: Partial<Record<OrthoKSetting, Range>> = {
  K: ORTHOK_RADIUS,
  Kp: ORTHOK_RADIUS,
  P: ORTHOK_RADIUS,
  Pp: ORTHOK_RADIUS,
  M: ORTHOK_POWER,
  H: ORTHOK_POWER,
  C: ORTHOK_POWER,
  complOzoFlat: { min: -1, max: 1, step: 0.1 },
  complOzoSteep: { min: -1, max: 1, step: 0.1 },
  complTltR5: CLEARANCE_COMPLEMENT,
};

/** The diameters each family's list offers, before the model narrows them. */
const DIAMETER_LISTS: Partial<Record<RigidFamily | "orthok", readonly number[]>> = {
  vantor: VANTOR_DIAMETERS,
  toricVantor: VANTOR_DIAMETERS,
  fourCurve: FOUR_CURVE_DIAMETERS,
  torvek: TORVEK_DIAMETERS,
  orthok: ORTHOK_DIAMETERS,
};

type Setting = RigidSetting | OrthoKSetting;

/** Each family's controls as the panel draws them, before the model narrows them. */
function ownControls(spec: SimulationSpec): Partial<Record<Setting, Range>> {
  const { family } = SIMULATOR_MODELS[modelKeyOf(spec)];
  return family === "orthok" ? ORTHOK_CONTROLS : family === "kera" ? {} : RIGID_CONTROLS[family];
}

/**
 * The controls of a trial lens, each within what its model is made in. The lens the trial started from, opened
 * from a file or computed for the eye, is shown as it is: a control of that model reaches its value even where
 * the control's own range ends before it, so that the control, the picture and the readouts say the same value.
 */
export function trialRanges(
  spec: SimulationSpec,
  opened: SimulationSpec | null = null,
): Partial<Record<Setting, Range>> {
  const asOpened = opened && modelKeyOf(opened) === modelKeyOf(spec) ? opened : null;
  return Object.fromEntries(
    Object.entries(ownControls(spec)).map(([setting, range]) => {
      const { min, max } = madeWithin(spec, setting, range);
      const value = asOpened && settingValue(asOpened, setting);
      if (!asOpened || typeof value !== "number") return [setting, { ...range, min, max }];
      // The opened lens's value, in what this lens's setting counts from.
      const kept = hundredths(value + orderedOffset(asOpened, setting) - orderedOffset(spec, setting));
      return [setting, { ...range, min: Math.min(min, kept), max: Math.max(max, kept) }];
    }),
  );
}

/** The diameters a trial lens's list offers: those its model is made in. Null when it types its diameter. */
export function trialDiameters(spec: SimulationSpec): number[] | null {
  const model = SIMULATOR_MODELS[modelKeyOf(spec)];
  const list = model.family === "kera" ? undefined : DIAMETER_LISTS[model.family];
  return list ? madeChoices(spec, "diameter", list) : null;
}

/** The settings a start lens is worked out in, as the panel names them; its complements start at 0. */
const START_SETTINGS: Partial<Record<Setting, string>> = {
  r0: "r0",
  r0s: "r'0",
  K: "K",
  Kp: "K'",
  M: "M",
  H: "H",
  C: "C",
  P: "P",
  Pp: "P'",
};

/** A steep meridian's setting, which goes where the flat one's goes when they are equal. */
const FOLLOWERS: Partial<Record<Setting, Setting>> = {
  r0s: "r0",
  Kp: "K",
  Pp: "P",
  complExcR1s: "complExcR1",
  complOzoSteep: "complOzoFlat",
};

// Checked on their own: the base curves, the axis of a toric back surface, an ortho-K lens's K, power, P and
// cylinder; the diameter, last.
const CHECKED_APART: readonly string[] = [
  "r0",
  "r0s",
  "axisDeg",
  "K",
  "Kp",
  "M",
  "H",
  "P",
  "Pp",
  "C",
  "diameter",
];

/**
 * Each value of a trial lens that its model is not made in, as the order sheet would refuse it: its base
 * curves (or an ortho-K lens's parameters), the axis of a toric back, its complements, its diameter. A setting
 * that follows another at the same value is said once; those ordered as `ordered` lens parameters, whose value
 * the order changes, are left to the order's own check.
 */
export function lensProblems(spec: SimulationSpec, ordered: readonly string[] = []): string[] {
  const settings = Object.keys(ownControls(spec)).filter((setting) => {
    const leader = FOLLOWERS[setting as Setting];
    const follows = leader !== undefined && settingValue(spec, setting) === settingValue(spec, leader);
    const parameter = parameterOf(spec, setting);
    return !CHECKED_APART.includes(setting) && !follows && !(parameter && ordered.includes(parameter));
  });
  const axis = !isOrthoK(spec) && spec.toric ? [settingProblem(spec, "axisDeg", "Axe")] : [];
  return [
    ...(isOrthoK(spec) ? orthoKRangeProblems(spec) : baseCurveProblems(spec)),
    ...axis,
    ...settings.map((setting) => settingProblem(spec, setting)),
    diameterProblem(spec),
  ].flatMap((problem) => problem ?? []);
}

const write = (value: number, step: number) => formatNumber(value, Number.isInteger(step) ? 0 : 2);

/**
 * A start lens brought within its controls: each setting that lies outside is taken to the nearest value its
 * control takes, and said so ("r0 6,50 ramené à 6,90 : le réglage va de 6,90 à 8,90"). A steep meridian that
 * follows the flat one follows it there.
 */
export function withinControls(spec: SimulationSpec): { spec: SimulationSpec; moved: string[] } {
  const ranges = trialRanges(spec);
  const given = spec.p as unknown as Record<string, number | boolean>;
  const p = { ...given };
  const moved: string[] = [];
  for (const [setting, label] of Object.entries(START_SETTINGS)) {
    const range = ranges[setting as Setting];
    const from = given[setting];
    if (!range || typeof from !== "number") continue;
    const leader = FOLLOWERS[setting as Setting];
    if (leader && given[leader] === from) {
      p[setting] = p[leader];
      continue;
    }
    // A rigid lens's steep base curve is its own only on a toric back surface.
    if (setting === "r0s" && !isOrthoK(spec) && !spec.toric) continue;
    const { min, max, step } = range;
    const to = hundredths(clamp(from, min, max));
    if (to === hundredths(from)) continue;
    p[setting] = to;
    moved.push(
      `${label} ${write(from, step)} ramené à ${write(to, step)} : le réglage va de ${write(min, step)} à ${write(max, step)}`,
    );
  }
  return { spec: { ...spec, p } as SimulationSpec, moved };
}
