// The parts that every control form is made of.
import { type ReactNode, useId } from "react";
import { DEPTH_RANGE, keysOf, type Question, ROTATION_RANGE } from "@/domain/follow-up";
import { PARAM, parameter_label } from "@/domain/lens";
import { formatNumber } from "@/domain/numbers";
import { NO_VALUE } from "@/domain/topography";
import { cx } from "@/ui/cx";
import { Field, Select } from "@/ui/Field";
import { NumberField, type NumberFieldProps } from "@/ui/NumberField";
import { Segmented } from "@/ui/Segmented";
import styles from "./forms.module.css";

/** Two columns of questions, and their result, which stays in view. */
export function Columns({ left, middle, result }: Record<"left" | "middle" | "result", ReactNode>) {
  return (
    <div className={styles.columns}>
      <div className={styles.column}>{left}</div>
      <div className={styles.column}>{middle}</div>
      <div className={styles.result}>{result}</div>
    </div>
  );
}

export function Group({ title, aside, children }: { title: string; aside?: string; children: ReactNode }) {
  const id = useId();
  return (
    <fieldset className={styles.group} aria-labelledby={id}>
      <h4>
        <span id={id}>{title}</span> {aside && <small>{aside}</small>}
      </h4>
      {children}
    </fieldset>
  );
}

export function Note({ children }: { children: ReactNode }) {
  return <p className={styles.note}>{children}</p>;
}

/** Questions that an answer has opened. */
export function FollowUp({ children }: { children: ReactNode }) {
  return <div className={styles.followUp}>{children}</div>;
}

interface Answering<Value> {
  value: Value | undefined;
  onChange(value: Value | undefined): void;
}

const optionsOf = <Value extends string>({ choices }: Question<Value>) =>
  keysOf(choices).map((value) => ({ value, label: choices[value] }));

interface ChoiceProps<Value extends string> extends Answering<NoInfer<Value>> {
  question: Question<Value>;
  /** Offers no way to leave it unanswered. */
  required?: boolean;
}

/** A question whose answers drop down. */
export function Choice<Value extends string>({ question, value, onChange, required }: ChoiceProps<Value>) {
  const id = useId();
  return (
    <div className={styles.row}>
      <label htmlFor={id}>{question.label}</label>
      <Select<Value | "">
        id={id}
        value={value ?? ""}
        title={value && question.choices[value]}
        options={[...(required ? [] : [{ value: "" as const, label: NO_VALUE }]), ...optionsOf(question)]}
        onChange={(chosen) => onChange(chosen || undefined)}
      />
    </div>
  );
}

/** A question whose few answers are all in view. Pressing the chosen one clears it, unless it is required. */
export function Switch<Value extends string>({ question, value, onChange, required }: ChoiceProps<Value>) {
  return (
    <div className={styles.row}>
      <span>{question.label}</span>
      <Segmented
        size="sm"
        label={question.label}
        options={optionsOf(question)}
        value={value}
        onChange={onChange}
        onClear={required ? undefined : () => onChange(undefined)}
      />
    </div>
  );
}

export function YesNo({ label, value, onChange }: Answering<boolean> & { label: string }) {
  return (
    <Switch
      question={{ label, choices: { false: "Non", true: "Oui" } }}
      value={value === undefined ? undefined : `${value}`}
      onChange={(answer) => onChange(answer === undefined ? undefined : answer === "true")}
    />
  );
}

type NumberRowProps = Omit<NumberFieldProps, "value" | "onChange"> & Answering<number> & { label: string };

/** The window keeps every answer as it is given: a refused one stays on the field, with its reason. */
export function NumberRow({ label, value, onChange, ...field }: NumberRowProps) {
  const id = useId();
  return (
    <div className={cx(styles.row, styles.numberRow)}>
      <label htmlFor={id}>{label}</label>
      <NumberField
        id={id}
        aria-label={label}
        className={styles.number}
        holdRefused
        value={value ?? null}
        onChange={(typed) => onChange(typed ?? undefined)}
        {...field}
      />
    </div>
  );
}

/**
 * By how much the centre of the fluorescein picture reads steep or flat, mm of base curve. Its direction is
 * another answer's, so a typed sign is dropped.
 */
const DEPTH_FIELD = { step: 0.05, ...DEPTH_RANGE } as const;

export function DepthRow({
  onChange,
  ...row
}: {
  label: string;
  value: number;
  onChange(depth: number): void;
}) {
  return <NumberRow {...row} {...DEPTH_FIELD} onChange={(depth) => onChange(Math.abs(depth ?? 0))} />;
}

/** The controlled lens names its diameter as every other card of a lens does. */
export const DIAMETER_LABEL = parameter_label(PARAM.totalDiameter);

export const AXIS_FIELD = { step: 5, decimals: 0, whole: true, min: 0, max: 180, unit: "°" } as const;

/** The turn of a lens's marks, in degrees. */
export const ROTATION_FIELD = { step: 5, ...ROTATION_RANGE } as const;

interface KeratoAxisRowProps {
  value: number;
  /** The eye's axis, as the instrument measured it, with its decimals. */
  measured?: number | null;
  onChange(axis: number): void;
}

/** The form starts from the measured axis, taken as it is; one typed in its place is in whole degrees. */
export function KeratoAxisRow({ value, measured, onChange }: KeratoAxisRowProps) {
  return (
    <NumberRow
      label="axe kérato"
      {...AXIS_FIELD}
      accepted={measured}
      value={value}
      onChange={(axis) => onChange(axis ?? 0)}
    />
  );
}

export function NumberGrid({ children }: { children: ReactNode }) {
  return <div className={styles.numbers}>{children}</div>;
}

export function LabelledNumber({ label, ...field }: NumberFieldProps & { label: string }) {
  return (
    <Field label={label}>
      <NumberField aria-label={label} holdRefused {...field} />
    </Field>
  );
}

/** A label and its value. One that is `false` does not apply to this lens. */
export type Figure = readonly [label: string, value: number | string | false | undefined];

const shownFigures = (figures: readonly Figure[]) =>
  figures.flatMap(([label, value]) =>
    value === false
      ? []
      : [{ label, text: typeof value === "number" ? formatNumber(value) : (value ?? NO_VALUE) }],
  );

interface FigureListProps {
  figures: readonly Figure[];
  className: string;
  title?: string;
}

/** Labels and their values, as a list of terms and descriptions. */
export function FigureList({ figures, ...list }: FigureListProps) {
  return (
    <dl {...list}>
      {shownFigures(figures).map(({ label, text }) => (
        <div key={label}>
          <dt>{label}</dt>
          <dd>{text}</dd>
        </div>
      ))}
    </dl>
  );
}

interface ControlledLensProps {
  title?: string;
  figures: readonly Figure[];
  children?: ReactNode;
}

export function ControlledLens({ title = "Lentille contrôlée", figures, children }: ControlledLensProps) {
  return (
    <Group title={title} aside="· se corrige sur la carte Lentille">
      <FigureList
        className={styles.fixed}
        title="Lentille contrôlée : si ce n'est pas celle portée, la corriger sur la carte Lentille du contrôle"
        figures={figures}
      />
      {children}
    </Group>
  );
}
