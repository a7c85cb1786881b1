import { useState } from "react";
import { useStoredChoice } from "@/core/storage";
import { type KeratoUnit, otherUnitText, radiusInUnit, radiusRange, toMm } from "@/domain/lens";
import { cx } from "./cx";
import { NumberField, type NumberFieldProps } from "./NumberField";
import styles from "./RadiusInput.module.css";
import { type Segment, Segmented } from "./Segmented";

const UNITS: Segment<KeratoUnit>[] = [
  { value: "mm", label: "mm", title: "Rayons en millimètres" },
  { value: "D", label: "D", title: "Rayons en dioptries (337,5 / rayon), convertis en mm" },
];

/** The unit in which Kf and Ks are shown: one remembered choice for the whole program. */
export const useKeratoUnit = () => useStoredChoice<KeratoUnit>("kerato-unit", ["mm", "D"]);

export function KeratoUnitSwitch({ className }: { className?: string }) {
  const [unit, setUnit] = useKeratoUnit();
  return (
    <Segmented
      label="Unité des rayons Kf et Ks"
      size="sm"
      options={UNITS}
      value={unit}
      onChange={setUnit}
      className={className}
    />
  );
}

/** A corneal radius typed in the chosen unit, with the other unit beside it. `value` is always in millimetres. */
export function RadiusInput({
  value,
  onChange,
  className,
  ...field
}: Omit<NumberFieldProps, "min" | "max" | "step">) {
  const [unit] = useKeratoUnit();
  // 42.25 D is stored as 7.99 mm, which would read back as 42.24 D. A radius of zero or less is none, and
  // stays in view as typed, with the range that it is outside of.
  const [typed, setTyped] = useState<{ value: number; unit: KeratoUnit } | null>(null);
  const typedMm = typed?.unit === unit ? toMm(typed.value, unit) : undefined;
  const keepTyped =
    typedMm !== undefined && (typedMm === null ? value === null : unit === "D" && typedMm === value);

  function change(next: number | null) {
    setTyped(next === null ? null : { value: next, unit });
    onChange(toMm(next, unit));
  }

  return (
    <span className={cx(styles.radius, className)}>
      <NumberField
        {...field}
        className={styles.field}
        value={keepTyped && typed ? typed.value : radiusInUnit(value, unit)}
        onChange={change}
        step={unit === "D" ? 0.25 : 0.01}
        rangeUnit={unit}
        {...radiusRange(unit)}
      />
      <span className={styles.other} aria-live="polite">
        {otherUnitText(value, unit)}
      </span>
    </span>
  );
}
