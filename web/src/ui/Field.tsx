import { Search, X } from "lucide-react";
import type { ComponentProps, ReactNode } from "react";
import { IconButton } from "./Button";
import { cx } from "./cx";
import styles from "./Field.module.css";

interface FieldProps {
  label: ReactNode;
  hint?: ReactNode;
  error?: ReactNode;
  className?: string;
  /** One control, which the label names. */
  children: ReactNode;
}

export function Field({ label, hint, error, className, children }: FieldProps) {
  return (
    <div className={cx(styles.field, className)}>
      {/* biome-ignore lint/a11y/noLabelWithoutControl: the control is the child */}
      <label className={styles.field}>
        <span className={styles.label}>{label}</span>
        {children}
      </label>
      {error ? <FieldError>{error}</FieldError> : hint && <p className={styles.hint}>{hint}</p>}
    </div>
  );
}

/** Why a field refuses what it holds, under it; for a control that has no `Field` around it. */
export const FieldError = ({ children }: { children: ReactNode }) =>
  children ? (
    <p className={styles.error} role="alert">
      {children}
    </p>
  ) : null;

/** The props of a native control, with an `onChange` that gives the value itself. */
type Controlled<Tag extends "input" | "textarea" | "select", Value> = Omit<
  ComponentProps<Tag>,
  "value" | "onChange"
> & {
  value: Value;
  onChange: (value: Value) => void;
};

export function TextInput({ onChange, className, ...rest }: Controlled<"input", string>) {
  return (
    <input
      className={cx(styles.control, className)}
      onChange={(event) => onChange(event.target.value)}
      {...rest}
    />
  );
}

export function TextArea({ onChange, className, ...rest }: Controlled<"textarea", string>) {
  return (
    <textarea
      rows={3}
      className={cx(styles.control, styles.area, className)}
      onChange={(event) => onChange(event.target.value)}
      {...rest}
    />
  );
}

export interface Option<T extends string> {
  value: T;
  label: string;
  disabled?: boolean;
}

const optionElement = ({ value, label, disabled }: Option<string>) => (
  <option key={value} value={value} disabled={disabled}>
    {label}
  </option>
);

/** A titled part of a `Select`. Nothing when it is empty. */
export function OptionGroup({ label, options }: { label: string; options: readonly Option<string>[] }) {
  return options.length > 0 && <optgroup label={label}>{options.map(optionElement)}</optgroup>;
}

type SelectProps<T extends string> = Controlled<"select", T> & { options?: readonly Option<T>[] };

/** Lists `options`, then its children (for groups). */
export function Select<T extends string>({
  options = [],
  onChange,
  className,
  children,
  ...rest
}: SelectProps<T>) {
  return (
    <select
      className={cx(styles.control, styles.select, className)}
      onChange={(event) => onChange(event.target.value as T)}
      {...rest}
    >
      {options.map(optionElement)}
      {children}
    </select>
  );
}

type CheckboxProps = Omit<ComponentProps<"input">, "onChange"> & {
  checked: boolean;
  onChange: (checked: boolean) => void;
};

/** A check box and its label. `type="radio"` makes it a radio button. */
export function Checkbox({ onChange, className, children, ...rest }: CheckboxProps) {
  return (
    <label className={cx(styles.check, className)}>
      <input type="checkbox" onChange={(event) => onChange(event.target.checked)} {...rest} />
      <span>{children}</span>
    </label>
  );
}

/** Escape empties it, and then goes no further. `hint` names a key, at its right end. */
export function SearchInput({
  className,
  hint,
  onKeyDown,
  ...input
}: Controlled<"input", string> & { hint?: ReactNode }) {
  return (
    <div className={cx(styles.search, className)}>
      <Search size={16} />
      <TextInput
        type="search"
        aria-label={input.placeholder}
        spellCheck={false}
        onKeyDown={(event) => {
          onKeyDown?.(event);
          if (event.key !== "Escape" || event.defaultPrevented || input.value === "") return;
          event.preventDefault();
          input.onChange("");
        }}
        {...input}
      />
      {hint && <kbd className={styles.searchHint}>{hint}</kbd>}
      {input.value !== "" && (
        <IconButton icon={X} size="sm" label="Effacer" onClick={() => input.onChange("")} />
      )}
    </div>
  );
}
