import { type ComponentProps, type KeyboardEvent, useState } from "react";
import { clamp, formatNumber, type NumberFormat, parseNumber, roundHalfAway } from "@/domain/numbers";
import { cx } from "./cx";
import { TextInput } from "./Field";
import styles from "./Field.module.css";

type InputProps = Omit<ComponentProps<"input">, "value" | "onChange" | "min" | "max" | "step">;

export interface NumberFieldProps extends InputProps, NumberFormat {
  value: number | null;
  /** Null when the field is emptied or holds no number. */
  onChange: (value: number | null) => void;
  /** "typing" reports every keystroke. "leave" reports on Enter or on leaving, and Escape undoes the typing. */
  commit?: "typing" | "leave";
  /** The fewest decimals shown. A value that has more keeps them, up to three. */
  decimals?: number;
  unit?: string;
  /** What the up and down arrows add and take. */
  step?: number;
  /** The arrows stop at the bounds. A value typed outside them is marked, and still reported. */
  min?: number;
  max?: number;
}

function shownDecimals(value: number, fewest: number): number {
  let decimals = fewest;
  while (decimals < 3 && roundHalfAway(value, decimals) !== roundHalfAway(value, 3)) decimals += 1;
  return decimals;
}

/** The one field for a number: it takes a comma or a point, and either minus sign. */
export function NumberField({
  value,
  onChange,
  commit = "typing",
  decimals = 2,
  signed,
  trim,
  unit,
  step,
  min = -Infinity,
  max = Infinity,
  className,
  onBlur,
  onKeyDown,
  ...input
}: NumberFieldProps) {
  // The text under the fitter's fingers, which is not reformatted until the field is left.
  const [draft, setDraft] = useState<string | null>(null);
  const current = draft === null ? value : parseNumber(draft);
  const unreadable = draft !== null && draft.trim() !== "" && current === null;

  function type(text: string) {
    setDraft(text);
    if (commit === "typing") onChange(parseNumber(text));
  }

  function finish() {
    if (commit === "leave" && draft !== null && !unreadable && current !== value) onChange(current);
    setDraft(null);
  }

  function handleKey(event: KeyboardEvent<HTMLInputElement>) {
    if (event.key === "Enter") finish();
    if (event.key === "Escape" && commit === "leave" && draft !== null) {
      event.preventDefault();
      setDraft(null);
    }
    if (step && (event.key === "ArrowUp" || event.key === "ArrowDown")) {
      event.preventDefault();
      setDraft(null);
      onChange(clamp(roundHalfAway((current ?? 0) + (event.key === "ArrowUp" ? step : -step), 4), min, max));
    }
    onKeyDown?.(event);
  }

  const outside = current !== null && (current < min || current > max);
  return (
    <span className={cx(styles.withUnit, className)}>
      <TextInput
        inputMode="decimal"
        autoComplete="off"
        value={
          draft ??
          (value === null ? "" : formatNumber(value, shownDecimals(value, decimals), { signed, trim }))
        }
        aria-invalid={(unreadable && !/^\s*[-+−]?[.,]?$/.test(draft)) || outside || undefined}
        style={unit ? { paddingRight: `calc(14px + ${unit.length * 0.8}em)` } : undefined}
        onChange={type}
        onFocus={(event) => event.target.select()}
        onKeyDown={handleKey}
        onBlur={(event) => {
          finish();
          onBlur?.(event);
        }}
        {...input}
      />
      {unit && (
        <span className={styles.unit} aria-hidden>
          {unit}
        </span>
      )}
    </span>
  );
}
