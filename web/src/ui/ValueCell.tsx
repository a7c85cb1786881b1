import { autoUpdate, offset, shift, useFloating } from "@floating-ui/react";
import { type KeyboardEvent, useLayoutEffect, useRef, useState } from "react";
import {
  decimalsOf,
  expectedRangeText,
  formatNumber,
  parseNumber,
  placesProblem,
  roundHalfAway,
  type Stepping,
  stepValue,
} from "@/domain/numbers";
import { cx } from "./cx";
import { TextInput } from "./Field";
import styles from "./ValueCell.module.css";

export interface ValueCellProps extends Partial<Stepping> {
  /** Names the cell and its editor for assistive technology. */
  label: string;
  value: number | null | undefined;
  display?: string;
  /** Called with a valid number that differs from `value`. */
  onCommit(value: number): void;
  /**
   * Why a typed number is refused, checked when the edit ends: its text takes the place of the expected
   * range. Null when the number may be taken, provided it lies within the bounds.
   */
  check?(value: number): string | null;
  /** The most decimals the value is written with where it goes: one with more is refused. */
  places?: number;
  disabled?: boolean;
  title?: string;
  className?: string;
}

/** How an edit begins. A text that continues the fitter's typing is not selected. */
interface Opening {
  /** What the fitter typed or stepped to. Null while the editor shows the cell's value, and follows it. */
  text: string | null;
  selected: boolean;
}

const DIRECTIONS: Record<string, 1 | -1 | undefined> = { ArrowUp: 1, ArrowDown: -1 };
const STARTS_A_NUMBER = /^[\d,.+\-−]$/;

/** With the step's decimals, or more if the value has more. */
function editorText(value: number | null | undefined, step = 0.01): string {
  if (value == null) return "";
  return formatNumber(value, Math.max(decimalsOf(step), decimalsOf(roundHalfAway(value, 2))));
}

/** The text after an arrow key, ten steps with Shift. Null for any other key. */
function steppedText(event: KeyboardEvent, from: number | null | undefined, props: ValueCellProps) {
  const { step, min = 0 } = props;
  const direction = DIRECTIONS[event.key];
  if (!direction || !step) return null;
  let value = from ?? Math.max(min, 0);
  for (let count = event.shiftKey ? 10 : 1; count > 0; count--)
    value = stepValue(value, direction, { ...props, step });
  return editorText(value, step);
}

/** A number that reads as text and is edited in place: by a press, by typing over it, or with the arrows. */
export function ValueCell(props: ValueCellProps) {
  const { label, value, step, disabled, title = "Cliquer pour modifier", className } = props;
  const shown = props.display ?? (editorText(value, step) || "—");
  const [opening, setOpening] = useState<Opening | null>(null);
  const returnsFocus = useRef(false);
  const open = () => setOpening({ text: null, selected: true });

  function handleKey(event: KeyboardEvent) {
    if (event.ctrlKey || event.altKey || event.metaKey) return;
    const stepped = steppedText(event, value, props);
    if (stepped === null && !STARTS_A_NUMBER.test(event.key)) return;
    event.preventDefault();
    setOpening({ text: stepped ?? event.key, selected: stepped !== null });
  }

  function close(refocus: boolean) {
    returnsFocus.current = refocus;
    setOpening(null);
  }

  function takeFocusBack(button: HTMLButtonElement | null) {
    if (!button || !returnsFocus.current) return;
    button.focus();
    returnsFocus.current = false;
  }

  if (disabled) return <span className={cx(styles.plain, className)}>{shown}</span>;
  if (opening) {
    return (
      <span className={cx(styles.plain, className)}>
        <span aria-hidden>{shown}</span>
        <Editor cell={props} opening={opening} onClose={close} />
      </span>
    );
  }
  return (
    <button
      type="button"
      ref={takeFocusBack}
      className={cx(styles.cell, className)}
      title={title}
      aria-label={`${label} ${shown}`}
      // The press opens the editor, which takes the focus itself.
      onMouseDown={(event) => event.preventDefault()}
      onClick={open}
      // Without a former element, the focus comes from the window being activated again.
      onFocus={(event) => !returnsFocus.current && event.relatedTarget && open()}
      onKeyDown={handleKey}
    >
      {shown}
    </button>
  );
}

interface EditorProps {
  cell: ValueCellProps;
  opening: Opening;
  onClose(refocus: boolean): void;
}

function Editor({ cell, opening, onClose }: EditorProps) {
  const { label, value, step, min = -Infinity, max = Infinity } = cell;
  const [{ text: own, selected }, setContent] = useState(opening);
  // An untouched editor shows the value of now: one recomputed while it is open is never put back.
  const text = own ?? editorText(value, step);
  const [refusal, setRefusal] = useState<string | null>(null);
  const input = useRef<HTMLInputElement>(null);
  // The browser reports a blur when a focused field is removed.
  const closed = useRef(false);

  useLayoutEffect(() => {
    input.current?.focus();
    if (selected) input.current?.setSelectionRange(0, text.length);
  }, [text, selected]);

  const typed = parseNumber(text);
  const untouched = own === null || own.trim() === "";

  /** Why the typed text may not be committed. Null when it may. */
  function refused(): string | null {
    if (typed === null) return expectedRangeText(cell.min, cell.max);
    return (
      placesProblem(typed, cell.places) ??
      cell.check?.(typed) ??
      (typed >= min && typed <= max ? null : expectedRangeText(cell.min, cell.max))
    );
  }

  function finish({ commit, refocus }: { commit: boolean; refocus: boolean }) {
    if (closed.current) return;
    const taken = commit && !untouched && typed !== null && typed !== value && refused() === null;
    closed.current = true;
    onClose(refocus);
    if (taken) cell.onCommit(typed);
  }

  function change(content: Opening) {
    setContent(content);
    setRefusal(null);
  }

  function handleKey(event: KeyboardEvent) {
    const stepped = steppedText(event, typed ?? value, cell);
    if (stepped !== null) change({ text: stepped, selected: true });
    else if (event.key === "Escape") finish({ commit: false, refocus: true });
    else if (event.key !== "Enter") return;
    else {
      const reason = untouched || typed === value ? null : refused();
      if (reason === null) finish({ commit: true, refocus: true });
      else setRefusal(reason);
    }
    event.preventDefault();
  }

  return (
    <>
      <TextInput
        ref={input}
        className={styles.editor}
        inputMode="decimal"
        autoComplete="off"
        aria-label={label}
        aria-invalid={refusal !== null || undefined}
        value={text}
        onChange={(next) => change({ text: next, selected: false })}
        onKeyDown={handleKey}
        onBlur={() => finish({ commit: true, refocus: false })}
      />
      {refusal && <Refusal anchor={input.current} text={refusal} />}
    </>
  );
}

const REFUSAL_PLACEMENT = [offset(4), shift({ padding: 8 })];

/** Under the editor, and moved back within the page where the cell lies near its edge. */
function Refusal({ anchor, text }: { anchor: HTMLElement | null; text: string }) {
  const { refs, floatingStyles } = useFloating({
    elements: { reference: anchor },
    placement: "bottom-start",
    middleware: REFUSAL_PLACEMENT,
    whileElementsMounted: autoUpdate,
  });
  return (
    <span ref={refs.setFloating} className={styles.expected} style={floatingStyles} role="alert">
      {text}
    </span>
  );
}
