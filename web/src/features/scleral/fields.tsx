import type { ReactNode } from "react";
import {
  DIAMETERS,
  type Diameter,
  FLATTEST_STEP,
  type Geometry,
  isLarge,
  isMadeDiameter,
  millimetresText,
  SHAPE_LABELS,
  STEEPEST_STEP,
  sagRange,
  stepText,
  withDiameter,
} from "@/domain/scleral";
import { Field, Select } from "@/ui/Field";
import { NumberField, type NumberFieldProps } from "@/ui/NumberField";
import styles from "./VevuderPanel.module.css";

/**
 * A power goes onto the order line with two decimals, and with no more; powers are made, measured and ordered
 * in quarters of a dioptre.
 */
export const POWER = { decimals: 2, places: 2, step: 0.25, grid: 0.25, signed: true };

/** Fields side by side, as many as fit. */
export function Fields({ title, children }: { title?: string; children: ReactNode }) {
  return (
    <fieldset>
      {title && <legend className={styles.legend}>{title}</legend>}
      <div className={styles.fields}>{children}</div>
    </fieldset>
  );
}

/** Check boxes, on a row of their own under the fields. */
export const Checks = ({ children }: { children: ReactNode }) => (
  <div className={styles.checks}>{children}</div>
);

interface MeasureProps extends Omit<NumberFieldProps, "value"> {
  label: string;
  value: number | null | undefined;
}

/**
 * A number that may be left empty. The record is saved as it changes, so a refused value is never handed
 * on: it stays on the field with its reason, and the record keeps the value it had.
 */
export function Measure({ label, value, ...input }: MeasureProps) {
  return (
    <Field label={label}>
      <NumberField aria-label={label} decimals={0} holdRefused value={value ?? null} {...input} />
    </Field>
  );
}

/** A number that is zero when left empty. */
export function Amount({
  onChange,
  ...rest
}: Omit<MeasureProps, "onChange"> & { onChange: (value: number) => void }) {
  return <Measure {...rest} onChange={(value) => onChange(value ?? 0)} />;
}

export const optionsOf = <Key extends string>(labels: Readonly<Record<Key, string>>) =>
  (Object.keys(labels) as Key[]).map((value) => ({ value, label: labels[value] }));

interface ChoiceProps<Key extends string> {
  label: string;
  labels: Readonly<Record<Key, string>>;
  value: Key | null | undefined;
  onChange: (value: Key | null) => void;
  className?: string;
}

/** One answer from a list, or none. */
export function Choice<Key extends string>({ label, labels, value, onChange, className }: ChoiceProps<Key>) {
  return (
    <Field label={label} className={className}>
      <Select<Key | "">
        options={[{ value: "", label: "—" }, ...optionsOf(labels)]}
        value={value ?? ""}
        onChange={(key) => onChange(key || null)}
      />
    </Field>
  );
}

const DIAMETER_OPTIONS = DIAMETERS.map((diameter) => ({
  value: String(diameter),
  label: millimetresText(diameter),
}));

/** The made diameters, and one stored that is none of them, shown as it is until another is chosen. */
const diameterOptions = (diameter: number) =>
  isMadeDiameter(diameter)
    ? DIAMETER_OPTIONS
    : [
        { value: String(diameter), label: `${millimetresText(diameter)} (hors gamme)`, disabled: true },
        ...DIAMETER_OPTIONS,
      ];

const STEP_OPTIONS = Array.from({ length: FLATTEST_STEP - STEEPEST_STEP + 1 }, (_, index) => ({
  value: String(STEEPEST_STEP + index),
  label: stepText(STEEPEST_STEP + index),
}));

const LANDINGS = [
  { parameter: "apsH", label: "APS horizontal" },
  { parameter: "apsV", label: "APS vertical" },
] as const;

interface GeometryFieldsProps<Lens> {
  lens: Lens;
  onChange: (lens: Lens) => void;
  sagPlaceholder?: string;
}

/** What a trial lens and an ordered lens have in common. */
export function GeometryFields<Lens extends Geometry>({
  lens,
  onChange,
  sagPlaceholder,
}: GeometryFieldsProps<Lens>) {
  const sags = sagRange(lens.diameter);
  return (
    <>
      <Field label="Ø (mm)">
        <Select
          options={diameterOptions(lens.diameter)}
          value={String(lens.diameter)}
          aria-invalid={!isMadeDiameter(lens.diameter) || undefined}
          onChange={(diameter) => onChange(withDiameter(lens, Number(diameter) as Diameter))}
        />
      </Field>
      <Field label="Forme">
        <Select
          options={optionsOf(SHAPE_LABELS)}
          disabled={!isLarge(lens.diameter)}
          value={lens.shape}
          onChange={(shape) => onChange({ ...lens, shape })}
        />
      </Field>
      <Measure
        label="Flèche (µm)"
        step={10}
        whole
        {...sags}
        rangeUnit="µm"
        placeholder={sagPlaceholder}
        value={lens.sag}
        onChange={(sag) => onChange({ ...lens, sag })}
      />
      <Amount
        label="Double flèche (µm)"
        step={50}
        whole
        min={0}
        // The deep meridian is a sag too.
        max={sags.max - (lens.sag ?? sags.min)}
        rangeUnit="µm"
        value={lens.dualSag}
        onChange={(dualSag) => onChange({ ...lens, dualSag })}
      />
      {LANDINGS.map(({ parameter, label }) => (
        <Field key={parameter} label={label}>
          <Select
            options={STEP_OPTIONS}
            value={String(lens[parameter])}
            onChange={(step) => onChange({ ...lens, [parameter]: Number(step) })}
          />
        </Field>
      ))}
    </>
  );
}
