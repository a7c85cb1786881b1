import { asObject } from "@/domain/json";
import { MEASURE_FIELDS, toMinusCylinder } from "@/domain/lens";
import { finiteOrNull } from "@/domain/numbers";
import { type BySide, SIDES } from "@/domain/side";

/** The refraction measured over the lens: dioptres, and degrees for the axis. */
export interface OverRefraction {
  sphere: number;
  cyl: number;
  axis: number;
  add: number;
}

const { sphere, cylinder, axis, addition } = MEASURE_FIELDS;

/** What an over-refraction may be: the ranges of a refraction, with an addition that may also come down. */
export const OVER_REFRACTION_RANGES: Record<keyof OverRefraction, { min: number; max: number }> = {
  sphere: { min: sphere.min, max: sphere.max },
  cyl: { min: cylinder.min, max: cylinder.max },
  axis: { min: axis.min, max: axis.max },
  add: { min: -addition.max, max: addition.max },
};

/**
 * Whether every member of a stored over-refraction lies within what its field takes. One noted before the
 * fields refused such values is no reading to print.
 */
export const overRefractionInRange = (overRef: OverRefraction): boolean =>
  (Object.keys(OVER_REFRACTION_RANGES) as (keyof OverRefraction)[]).every((key) => {
    const { min, max } = OVER_REFRACTION_RANGES[key];
    return overRef[key] >= min && overRef[key] <= max;
  });

/** The same over-refraction with a cylinder of zero or less, as the rules read it: a plus cylinder is transposed. */
export function minusCylinderForm(overRef: OverRefraction): OverRefraction {
  const { sphere, cylinder, axis } = toMinusCylinder({ ...overRef, cylinder: overRef.cyl });
  return { ...overRef, sphere, cyl: cylinder, axis };
}

/** The findings of the slit lamp: their title, and the short label of each stored value. */
export const SLIT_LAMP = {
  verticalCentering: {
    label: "Centrage vertical",
    choices: {
      ok: "Bon",
      highAcceptable: "Haut (accept.)",
      highUnacceptableRedescends: "Haut inacc. (redescend)",
      highUnacceptableStuck: "Haut inacc. (bloqué)",
      lowAcceptable: "Bas (accept.)",
      lowUnacceptable: "Bas (inacc.)",
    },
  },
  horizontalCentering: {
    label: "Centrage horizontal",
    choices: { ok: "Bon", acceptable: "Acceptable", unacceptable: "Inacceptable" },
  },
  mobility: {
    label: "Mobilité",
    choices: { fluid: "Fluide", slow: "Lente", fast: "Rapide", weak: "Faible", important: "Importante" },
  },
  apicalRotation: {
    label: "Rotation apicale",
    choices: { fluid: "Fluide", jerky: "Saccadée", none: "Inexistante" },
  },
  fluoCenter: { label: "Fluo centre", choices: { aligned: "Alignée", steep: "Serrée", flat: "Plate" } },
  peripheryFluo: {
    label: "Fluo périphérie",
    choices: { aligned: "Alignée", tooTight: "Trop serrée", tooLoose: "Trop plate" },
  },
} as const;

export const STAINING_LABEL = "Kératite 3h-9h";

export type SlitLampField = keyof typeof SLIT_LAMP;
type Finding<Field extends SlitLampField> = keyof (typeof SLIT_LAMP)[Field]["choices"];

export interface SlitLamp {
  verticalCentering?: Finding<"verticalCentering">;
  horizontalCentering?: Finding<"horizontalCentering">;
  mobility?: Finding<"mobility">;
  apicalRotation?: Finding<"apicalRotation">;
  fluoCenter?: Finding<"fluoCenter"> | "none";
  /** By how much the centre is steep or flat, mm. */
  fluoCenterValue?: number;
  peripheryFluo?: Finding<"peripheryFluo">;
  staining3h9h?: boolean;
  comment?: string;
}

/**
 * The longest comment of a control, in characters: what to remember of the visit, a few lines, which a share
 * of the file carries whole.
 */
export const LONGEST_CONTROL_COMMENT = 400;

/** Where `fluoCenterValue` starts, mm. */
export const DEFAULT_FLUO_VALUE = 0.05;

/**
 * The most that a central fluorescein is read steep or flat by, mm of radius: a gap of more than a millimetre
 * (about 5 D) is not read off a pattern, another trial lens is put on.
 */
export const LARGEST_FLUO_VALUE = 1;

export const hasFluoValue = ({ fluoCenter }: SlitLamp): boolean =>
  fluoCenter === "steep" || fluoCenter === "flat";

/**
 * The depth of a steep or flat centre, mm. Null when the centre has none, or when the one stored lies
 * beyond what its field takes (noted before the field refused it), which is no reading to act on.
 */
export function fluoDepth(slitLamp: SlitLamp): number | null {
  if (!hasFluoValue(slitLamp)) return null;
  const depth = slitLamp.fluoCenterValue ?? DEFAULT_FLUO_VALUE;
  return Number.isFinite(depth) && depth >= 0 && depth <= LARGEST_FLUO_VALUE ? depth : null;
}

/** What a visit notes of one eye. */
export interface ControlEntry {
  overRef: OverRefraction;
  slitLamp: SlitLamp;
}

/** The members of an entry that have changed. One that is undefined has been cleared. */
export interface ControlPatch {
  overRef?: Partial<OverRefraction>;
  slitLamp?: SlitLamp;
}

export type ControlEntries = Partial<BySide<ControlEntry>>;

/** A stored entry made whole. Without one, the empty entry. */
export function readControlEntry(stored?: unknown): ControlEntry {
  const { overRef, slitLamp } = asObject(stored);
  const read = (key: keyof OverRefraction) => finiteOrNull(asObject(overRef)[key]) ?? 0;
  return {
    overRef: { sphere: read("sphere"), cyl: read("cyl"), axis: read("axis"), add: read("add") },
    slitLamp: asObject(slitLamp),
  };
}

export const mergePatches = (base: ControlPatch | undefined, patch: ControlPatch): ControlPatch => ({
  overRef: { ...base?.overRef, ...patch.overRef },
  slitLamp: { ...base?.slitLamp, ...patch.slitLamp },
});

export const patchEntry = (entry: ControlEntry | undefined, patch: ControlPatch = {}): ControlEntry =>
  readControlEntry(mergePatches(entry, patch));

/** The entries with each side's patch merged in. A side without a patch stays as it is. */
export function patchEntries(
  entries: ControlEntries,
  patches: Partial<BySide<ControlPatch>>,
): ControlEntries {
  const patched = { ...entries };
  for (const side of SIDES) {
    if (patches[side]) patched[side] = patchEntry(entries[side], patches[side]);
  }
  return patched;
}
