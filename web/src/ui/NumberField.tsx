import { type ComponentProps, type KeyboardEvent, useState } from "react";
import {
  clamp,
  formatNumber,
  type NumberFormat,
  parseNumber,
  placesProblem,
  roundAsWritten,
  roundHalfAway,
  stepValue,
} from "@/domain/numbers";
import { lowerFirst } from "@/domain/text";
import { cx } from "./cx";
import { TextInput } from "./Field";
import styles from "./Field.module.css";
import { useReportProblem } from "./field-problems";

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
  /** The unit that the reason names, for a field whose unit is shown elsewhere. */
  rangeUnit?: string;
  /** How the form's list of problems names the field, where its label says less ("r0 OD" for "r0 *"). */
  problemName?: string;
  /** What the up and down arrows add and take. */
  step?: number;
  /**
   * The arrows stop at the bounds. A value outside them, or a text that is no number, stays as typed, is
   * marked with its reason beside the field, and is told to the enclosing `FieldProblems`.
   */
  min?: number;
  max?: number;
  /** A count: a fraction is refused as a value outside the bounds is. */
  whole?: boolean;
  /** The most decimals the value is written with where it goes: one with more is refused. */
  places?: number;
  /** What the value is made in, in steps of this size from 0: one between two steps is refused. */
  grid?: number;
  /**
   * A value taken within the bounds whatever its decimals or step, such as a measure that the field starts
   * from as an instrument gave it.
   */
  accepted?: number | null;
  /**
   * For a form that keeps what it is given at once: a refused value is never handed on, so the form keeps
   * the last value the field took while the refused one stays in view with its reason.
   */
  holdRefused?: boolean;
}

/** What is typed. Once the value changes to neither of the two it knew, the text gives way to it. */
interface Draft {
  text: string;
  before: number | null;
  reported: number | null;
  /** The value the field had when this typing began, which a held-back refusal hands back. */
  start: number | null;
  /** Null was handed on, and the form is yet to be drawn with what it holds for it. */
  awaitsReading: boolean;
}

// A sign or a comma alone is a number on its way, while the field is being typed in.
export const UNDER_WAY = /^\s*[-+−]?[.,]?$/;

/** The decimals a field shows a value with: at least `fewest`, and those it has beyond them, up to three. */
export function shownDecimals(value: number, fewest: number): number {
  let decimals = fewest;
  while (decimals < 3 && roundHalfAway(value, decimals) !== roundHalfAway(value, 3)) decimals += 1;
  return decimals;
}

interface Limits extends NumberFormat {
  min: number;
  max: number;
  decimals: number;
  unit?: string;
  whole?: boolean;
  places?: number;
  grid?: number;
  accepted?: number | null;
}

/** Why a field refuses what it holds: the reason shown beside it. Null when it refuses nothing. */
export function numberProblem(text: string, value: number | null, limits: Limits): string | null {
  const { min, max, decimals, whole, places, grid } = limits;
  if (value === null) return text.trim() === "" ? null : "Pas un nombre";
  const exempt = value === limits.accepted;
  if (whole && !exempt && !Number.isInteger(value)) return "Pas un nombre entier";
  const tooPrecise = exempt ? null : placesProblem(value, places);
  if (tooPrecise) return tooPrecise;
  const bound = (limit: number) => formatNumber(limit, decimals, limits);
  if (value < min || value > max) return rangeProblem(limits, bound);
  if (grid && !exempt && !Number.isInteger(roundAsWritten(value / grid, 6))) {
    return `Par pas de ${formatNumber(grid, decimals, { trim: true })}`;
  }
  return null;
}

function rangeProblem({ min, max, unit }: Limits, bound: (limit: number) => string): string {
  const after = unit ? ` ${unit}` : "";
  if (min === -Infinity) return `Au plus ${bound(max)}${after}`;
  if (max === Infinity) return `Au moins ${bound(min)}${after}`;
  return `Entre ${bound(min)} et ${bound(max)}${after}`;
}

/** The reason as the list of a form's problems names it: the field, what it holds, then why it is refused. */
export const namedProblem = (name: string | undefined, text: string, problem: string): string =>
  `${name ? `${name} ` : ""}${text.trim()} : ${lowerFirst(problem)}`;

/** The one field for a number: it takes a comma or a point, and either minus sign. */
export function NumberField({
  value,
  onChange,
  commit = "typing",
  decimals = 2,
  signed,
  trim,
  unit,
  rangeUnit = unit,
  problemName,
  step,
  min = -Infinity,
  max = Infinity,
  whole,
  places,
  grid,
  accepted,
  holdRefused = false,
  className,
  onBlur,
  onFocus,
  onKeyDown,
  ...input
}: NumberFieldProps) {
  // The text under the fitter's fingers, which is not reformatted until the field is left.
  const [kept, setTyped] = useState<Draft | null>(null);
  const [focused, setFocused] = useState(false);
  // A form may hold a number of its own for an emptied field, such as an axis of 0. What it gives back at
  // once is that reading, which leaves the text as it is: the digits typed next do not follow it ("090").
  let typed = kept;
  if (kept?.awaitsReading) {
    typed = { ...kept, reported: value, awaitsReading: false };
    setTyped(typed);
  }
  const draft = typed && (value === typed.reported || value === typed.before) ? typed.text : null;
  const current = draft === null ? value : parseNumber(draft);
  const text =
    draft ?? (value === null ? "" : formatNumber(value, shownDecimals(value, decimals), { signed, trim }));

  const limits = { min, max, decimals, signed, unit: rangeUnit, whole, places, grid, accepted };
  const underWay = focused && draft !== null && UNDER_WAY.test(draft);
  const problem = underWay ? null : numberProblem(text, current, limits);
  const name = problemName ?? input["aria-label"];
  useReportProblem(problem && namedProblem(name, text, problem));
  const handedOn = (typedText: string, typedValue: number | null) =>
    !holdRefused || numberProblem(typedText, typedValue, limits) === null;

  function type(next: string) {
    const parsed = parseNumber(next);
    const start = typed && draft !== null ? typed.start : value;
    // "30" h is refused once "3" was taken on the way: the form gets back what it had before.
    const taken = handedOn(next, parsed) ? parsed : start;
    const reported = commit === "typing" ? taken : value;
    const awaitsReading = reported === null && value !== null;
    setTyped({ text: next, before: value, reported, start, awaitsReading });
    if (reported !== value) onChange(reported);
  }

  function finish() {
    const readable = draft === null || draft.trim() === "" || current !== null;
    const held = draft !== null && !handedOn(draft, current);
    if (commit === "leave" && readable && !held && draft !== null && current !== value) onChange(current);
    // A text that is no number, or one held back, stays in view with its reason until it is mended.
    if (readable && !held) setTyped(null);
  }

  function handleKey(event: KeyboardEvent<HTMLInputElement>) {
    if (event.key === "Enter") finish();
    if (event.key === "Escape" && commit === "leave" && draft !== null) {
      event.preventDefault();
      setTyped(null);
    }
    if (step && (event.key === "ArrowUp" || event.key === "ArrowDown")) {
      event.preventDefault();
      setTyped(null);
      // Within the bounds, and written as the field takes it: whole, or with no more decimals than it allows,
      // and on a grid onto its next step (up from 2,10 on a grid of 0,25 is 2,25).
      const direction = event.key === "ArrowUp" ? 1 : -1;
      const stepped = (current ?? 0) + direction * step;
      onChange(
        grid
          ? stepValue(current ?? 0, direction, { step, min, max })
          : clamp(roundHalfAway(stepped, whole ? 0 : (places ?? 4)), min, max),
      );
    }
    onKeyDown?.(event);
  }

  return (
    <span className={cx(styles.withUnit, className)}>
      <TextInput
        inputMode="decimal"
        autoComplete="off"
        value={text}
        aria-invalid={problem !== null || undefined}
        style={unit ? { paddingRight: `calc(14px + ${unit.length * 0.8}em)` } : undefined}
        onChange={type}
        onFocus={(event) => {
          setFocused(true);
          event.target.select();
          onFocus?.(event);
        }}
        onKeyDown={handleKey}
        onBlur={(event) => {
          setFocused(false);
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
      {problem && <span className={styles.problem}>{problem}</span>}
    </span>
  );
}
