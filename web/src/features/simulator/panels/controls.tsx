import { WandSparkles } from "lucide-react";
import { type ReactNode, useId } from "react";
import type { Chip } from "@/domain/fluorescein";
import { formatNumber } from "@/domain/numbers";
import { cx } from "@/ui/cx";
import { Field, Select } from "@/ui/Field";
import { NumberField } from "@/ui/NumberField";
import styles from "./controls.module.css";

interface Bound {
  value: number;
  onChange: (value: number) => void;
}

type NumberKey<Settings> = {
  [Key in keyof Settings]: Settings[Key] extends number ? Key : never;
}[keyof Settings];

/** `bind(key, …followers)` gives a control the value of one setting, and lets it set the followers too. */
export const binder =
  <Settings,>(settings: Settings, onChange: (change: Partial<Settings>) => void) =>
  (...keys: NumberKey<Settings>[]): Bound => ({
    value: settings[keys[0]] as number,
    onChange: (value) => onChange(Object.fromEntries(keys.map((key) => [key, value])) as Partial<Settings>),
  });

export function Group({
  title,
  action,
  children,
}: {
  title: string;
  action?: ReactNode;
  children: ReactNode;
}) {
  const titleId = useId();
  return (
    <section className={styles.group} aria-labelledby={titleId}>
      <div className={styles.heading}>
        <h3 id={titleId}>{title}</h3>
        {action}
      </div>
      {children}
    </section>
  );
}

export const Fields = ({ columns = 3, children }: { columns?: number; children: ReactNode }) => (
  <div className={styles.fields} style={{ gridTemplateColumns: `repeat(${columns}, 1fr)` }}>
    {children}
  </div>
);

export const Hint = ({ children }: { children: ReactNode }) => <p className={styles.hint}>{children}</p>;

interface NumberBoxProps extends Bound {
  label: string;
  min: number;
  max: number;
  step: number;
}

/**
 * The picture follows the typing through the values the field takes. One that it refuses ("78" after "7" for a
 * setting of at most 60) gives the picture back the value it had before the typing; an emptied field leaves it.
 */
export function NumberBox({ label, onChange, ...field }: NumberBoxProps) {
  return (
    <Field label={label}>
      <NumberField
        {...field}
        decimals={Number.isInteger(field.step) ? 0 : 2}
        holdRefused
        onChange={(value) => value !== null && onChange(value)}
      />
    </Field>
  );
}

/** The diameters that are made, and the lens's own when it is none of them. */
export function DiameterSelect({ choices, value, onChange }: Bound & { choices: readonly number[] }) {
  const options = [...new Set([...choices, value])]
    .sort((a, b) => a - b)
    .map((diameter) => ({
      value: String(diameter),
      label: `${formatNumber(diameter, 2, { trim: true })} mm`,
    }));
  return (
    <Field label="ØT">
      <Select options={options} value={String(value)} onChange={(text) => onChange(Number(text))} />
    </Field>
  );
}

/** Applies recommended values, which its text states. */
export function Suggestion({ onClick, children }: { onClick: () => void; children: ReactNode }) {
  return (
    <button type="button" className={styles.suggestion} onClick={onClick}>
      <WandSparkles size={14} />
      <span>{children}</span>
    </button>
  );
}

interface ValuesProps {
  values: readonly Chip[];
  look: "rows" | "chips";
  className?: string;
}

/** Labelled values: one a line, or side by side as chips. */
export function Values({ values, look, className }: ValuesProps) {
  return (
    <dl className={cx(styles[look], className)}>
      {values.map(({ label, value }) => (
        <div key={label}>
          <dt>{label}</dt>
          <dd>{value}</dd>
        </div>
      ))}
    </dl>
  );
}
