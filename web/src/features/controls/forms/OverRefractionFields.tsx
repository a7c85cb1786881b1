import {
  type ControlPatch,
  keysOf,
  type NumberRange,
  OVER_REFRACTION_FIELDS,
  type OverRefraction,
} from "@/domain/follow-up";
import { AXIS_FIELD, LabelledNumber, NumberGrid } from "./fields";

const SHORT_LABELS = { sphere: "sphère", cyl: "cyl", axis: "axe", add: "add" };

interface OverRefractionFieldsProps {
  /** The members to ask for. */
  labels?: Partial<Record<keyof OverRefraction, string>>;
  value: OverRefraction;
  onChange(patch: ControlPatch): void;
  /** Narrower ranges than an over-refraction's, where the lens sets them. */
  ranges?: Partial<Record<keyof OverRefraction, NumberRange>>;
}

export function OverRefractionFields({
  labels = SHORT_LABELS,
  value,
  onChange,
  ranges,
}: OverRefractionFieldsProps) {
  return (
    <NumberGrid>
      {keysOf(labels).map((key) => (
        <LabelledNumber
          key={key}
          label={labels[key] ?? key}
          {...(key === "axis" ? AXIS_FIELD : { step: 0.25 })}
          {...(ranges?.[key] ?? OVER_REFRACTION_FIELDS[key])}
          value={value[key]}
          onChange={(typed) => onChange({ overRef: { [key]: typed ?? 0 } })}
        />
      ))}
    </NumberGrid>
  );
}
