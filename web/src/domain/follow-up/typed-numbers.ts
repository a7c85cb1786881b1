import { made_range, PARAM, parameterValues } from "@/domain/lens";
import { formatNumber, type NumberFormat } from "@/domain/numbers";
import {
  hasFluoValue,
  LARGEST_FLUO_VALUE,
  OVER_REFRACTION_RANGES,
  type OverRefraction,
} from "./control-entry";
import type { Examination } from "./examination";
import { LONGEST_WEAR, ORTHOK_LABELS } from "./orthok/answers";
import { assessOrthoK } from "./orthok/assess";
import { assessPower } from "./power/assess";
import { assessSolance } from "./rigid/solance";
import { SOLANCE_LABELS } from "./rigid/solance-answers";
import { assessSoft } from "./soft/assess";
import { formsOf } from "./tools";

/** The range of a number that a form asks for, as its field takes it and words its reason. */
export interface NumberRange extends NumberFormat {
  min: number;
  max: number;
  decimals: number;
  whole?: boolean;
  /** The most decimals the value is written with. */
  places?: number;
  /** What the reason names after the range. */
  rangeUnit?: string;
}

/** A number that a form holds and its proposal acts on, with the range of its field. */
export interface TypedNumber extends NumberRange {
  label: string;
  value: number;
}

/** The turn of a lens's marks, in degrees. */
export const ROTATION_RANGE: NumberRange = { min: 0, max: 180, decimals: 0, whole: true };

/** By how much the centre of the fluorescein picture reads steep or flat, mm of base curve. */
export const DEPTH_RANGE: NumberRange = { min: 0, max: LARGEST_FLUO_VALUE, decimals: 2 };

/** No more nights than there have been since the first fitting, or than a lens is worn. */
export const nightsRange = (allowed: number | null): NumberRange => ({
  min: 0,
  max: allowed ?? LONGEST_WEAR.nights,
  decimals: 0,
  whole: true,
  rangeUnit:
    allowed === null ? `nuits (${LONGEST_WEAR.text})` : `${allowed > 1 ? "nuits" : "nuit"} depuis la pose`,
});

// Powers are written to the hundredth, axes in whole degrees.
const POWER = { decimals: 2, places: 2, signed: true } as const;

export const OVER_REFRACTION_FIELDS: Record<keyof OverRefraction, NumberRange> = {
  sphere: { ...POWER, ...OVER_REFRACTION_RANGES.sphere },
  cyl: { ...POWER, ...OVER_REFRACTION_RANGES.cyl },
  axis: { decimals: 0, whole: true, ...OVER_REFRACTION_RANGES.axis, rangeUnit: "°" },
  add: { ...POWER, ...OVER_REFRACTION_RANGES.add },
};

/**
 * What the over-refraction may add to the addition of a rigid lens: the total, which the power step orders,
 * stays within the additions the model is made in.
 */
export function overAdditionRange(exam: Examination): NumberRange {
  const { min, max } = made_range(exam.lens.model, PARAM.addition);
  const lensAddition = parameterValues(exam.lens.parameters)[PARAM.addition] ?? 0;
  const signed = (value: number) => formatNumber(value, 2, { signed: true });
  return {
    ...POWER,
    min: Math.max(OVER_REFRACTION_RANGES.add.min, min - lensAddition),
    max: Math.min(OVER_REFRACTION_RANGES.add.max, max - lensAddition),
    rangeUnit: `(addition totale de ${formatNumber(min, 2, { trim: true })} à ${formatNumber(max, 2, { trim: true })}, lentille ${signed(lensAddition)})`,
  };
}

const OVER_REFRACTION_LABELS = { sphere: "sphère", cyl: "cyl", axis: "axe", add: "add" } as const;

const given = (label: string, value: unknown, range: NumberRange): TypedNumber[] =>
  typeof value === "number" ? [{ label, value, ...range }] : [];

function softRotation(exam: Examination): TypedNumber[] {
  const { lens, answers } = assessSoft(exam);
  // Only a toric lens is asked how far it turns.
  return lens.cylinder === undefined ? [] : given("Rotation (°)", answers.rotation, ROTATION_RANGE);
}

function solanceNumbers(exam: Examination): TypedNumber[] {
  const { intermediateOverRefraction, fluo } = assessSolance(exam).answers;
  return [
    ...given(SOLANCE_LABELS.intermediate, intermediateOverRefraction, OVER_REFRACTION_FIELDS.add),
    ...(fluo && fluo.state !== "aligned" ? given("De (mm)", fluo.value, DEPTH_RANGE) : []),
  ];
}

/**
 * The numbers that an eye's forms show in their fields and act on. The window checks them for an eye that is
 * not in view, whose fields cannot say that they refuse a value kept from an earlier opening.
 */
export function typedNumbers(exam: Examination, nightsAllowed: number | null): TypedNumber[] {
  const forms = formsOf(exam.lens);
  const { overRef } = exam.entry;
  // The ortho-K form asks for no addition, and its rules take none.
  const asked = forms.includes("vmx")
    ? (["sphere", "cyl", "axis"] as const)
    : (["sphere", "cyl", "axis", "add"] as const);
  return [
    ...asked.flatMap((key) =>
      given(
        OVER_REFRACTION_LABELS[key],
        overRef[key],
        key === "add" && forms.includes("rigid") ? overAdditionRange(exam) : OVER_REFRACTION_FIELDS[key],
      ),
    ),
    ...(forms.includes("vmx")
      ? given(
          ORTHOK_LABELS.nights,
          assessOrthoK(exam).answers.questionnaire.nights,
          nightsRange(nightsAllowed),
        )
      : []),
    ...(forms.includes("soft") ? softRotation(exam) : []),
    ...(forms.includes("solance") ? solanceNumbers(exam) : []),
    ...(forms.includes("lrpg") && hasFluoValue(exam.entry.slitLamp)
      ? given("Valeur (mm)", exam.entry.slitLamp.fluoCenterValue, DEPTH_RANGE)
      : []),
    ...(forms.includes("rigid")
      ? given("angle (°)", assessPower(exam).answers?.rotation, ROTATION_RANGE)
      : []),
  ];
}
