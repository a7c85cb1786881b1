import { expectedRangeText, outsideText } from "@/domain/numbers";
import { lowerFirst } from "@/domain/text";
import type { ExpressMeasures, Keratometry } from "./measures";

interface MeasureField {
  /** Where `normalise_measures` puts the field's value. */
  measure: keyof ExpressMeasures;
  label: string;
  min: number;
  max: number;
  step: number;
  /** Stepping past one end comes back at the other. */
  wraps: boolean;
}

/** The entry fields of the calculators, by the key that an eye object gives them. */
export const MEASURE_FIELDS = {
  sphere: { measure: "sphere", label: "Sphère", min: -30, max: 30, step: 0.25, wraps: false },
  cylinder: { measure: "cylinder", label: "Cylindre", min: -15, max: 15, step: 0.25, wraps: false },
  axis: { measure: "axis", label: "Axe", min: 0, max: 180, step: 1, wraps: true },
  addition: { measure: "addition", label: "Addition", min: 0, max: 4, step: 0.25, wraps: false },
  kFlat: { measure: "kFlat", label: "Kf", min: 5, max: 11, step: 0.01, wraps: false },
  kSteep: { measure: "kSteep", label: "Ks", min: 5, max: 11, step: 0.01, wraps: false },
  keratometryAxis: { measure: "keratoAxis", label: "Axe K", min: 0, max: 180, step: 1, wraps: true },
  eccentricity: { measure: "eccentricity", label: "e plat", min: -1.5, max: 2, step: 0.01, wraps: false },
  steepEccentricity: {
    measure: "steepEccentricity",
    label: "e serré",
    min: -1.5,
    max: 2,
    step: 0.01,
    wraps: false,
  },
  hvid: { measure: "hvid", label: "DIV", min: 8, max: 15, step: 0.01, wraps: false },
  pupilDiameter: { measure: "pupilDiameter", label: "Pupille", min: 1, max: 10, step: 0.1, wraps: false },
} as const satisfies Record<string, MeasureField>;

export type MeasureFieldKey = keyof typeof MEASURE_FIELDS;

/**
 * The eyelid biometry of the segmented progressive lenses, mm. The aperture is the height between the lids;
 * a lid's position is how far it covers the iris, negative when it leaves the white of the eye in view.
 */
export const EYELID_FIELDS = {
  palpebralAperture: { label: "Ouverture palp. (mm)", min: 3, max: 16 },
  upperEyelidPosition: { label: "Paupière sup. (mm)", min: -5, max: 8 },
  lowerEyelidPosition: { label: "Paupière inf. (mm)", min: -5, max: 8 },
} as const;

/** "Kf 12,5 : valeur attendue entre 5 et 11", as the measure's cell would refuse it. Null within its range. */
export function measureRangeProblem(field: MeasureFieldKey, value: number): string | null {
  const { label, min, max } = MEASURE_FIELDS[field];
  if (value >= min && value <= max) return null;
  return `${label} ${outsideText(value, { min, max }, 2, { trim: true })} : ${lowerFirst(expectedRangeText(min, max))}`;
}

/**
 * The first measure that its field would refuse as typed, with why: one kept by an earlier version, or given
 * by the platform, that no lens is to be computed on. Null when each lies within its range.
 */
export function refusedMeasure(
  measures: Partial<ExpressMeasures>,
  fields = Object.keys(MEASURE_FIELDS) as readonly MeasureFieldKey[],
): { measure: keyof ExpressMeasures; problem: string } | null {
  for (const field of fields) {
    const { measure } = MEASURE_FIELDS[field];
    const value = measures[measure];
    const problem = typeof value === "number" ? measureRangeProblem(field, value) : null;
    if (problem) return { measure, problem };
  }
  return null;
}

/** The fields of what a cornea is drawn from when it has no topography. */
export const CORNEA_FIELDS = [
  "kFlat",
  "kSteep",
  "keratometryAxis",
  "eccentricity",
  "steepEccentricity",
] as const satisfies readonly MeasureFieldKey[];

export const BLANK_REFRACTION = { sphere: "", cylinder: "", axis: "", addition: "", hvid: "" } as const;

export const BLANK_KERATOMETRY: Readonly<Keratometry> = {
  kFlat: null,
  kSteep: null,
  keratoAxis: null,
  eccentricity: null,
  steepEccentricity: null,
};
