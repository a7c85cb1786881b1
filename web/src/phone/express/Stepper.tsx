import { Minus, Plus } from "lucide-react";
import { type ReactNode, useEffect, useId, useRef, useState } from "react";
import { useLatest } from "@/core/useLatest";
import { clamp, decimalsOf, formatNumber, parseNumber, roundAsWritten } from "@/domain/numbers";
import { useReportProblem } from "@/ui/field-problems";
import { namedProblem, numberProblem } from "@/ui/NumberField";
import { feedback } from "../shell/feedback";

const HOLD = { firstMs: 380, shortening: 0.8, fastestMs: 60 };

interface StepperProps {
  label: string;
  unit: string;
  step: number;
  min: number;
  max: number;
  value: number;
  onChange: (value: number) => void;
}

/**
 * A number to type, or to step with buttons that repeat faster and faster while they are held. A typed
 * text that is no number, or a number beyond the bounds, stays as typed with its reason, and is told to the
 * enclosing `FieldProblems`: it is never brought within bounds in silence.
 */
export function Stepper({ label, unit, step, min, max, value, onChange }: StepperProps) {
  const id = useId();
  const reasonId = useId();
  // Taken when the field is left: half a number, brought within bounds, would drag other values along.
  const [typed, setTyped] = useState<string | null>(null);
  const decimals = decimalsOf(step);
  const parsed = typed === null ? null : parseNumber(typed);
  const entered = parsed ?? value;
  const problem =
    typed === null ? null : numberProblem(typed, parsed, { min, max, decimals, signed: min < 0, unit });
  useReportProblem(problem && namedProblem(label, typed ?? "", problem));
  // A text refused and left, which bounds that have moved since now take, is the value: the lens must stand
  // for what the field shows.
  const [focused, setFocused] = useState(false);
  const nowTaken = typed !== null && typed.trim() !== "" && !focused && problem === null;
  useEffect(() => {
    if (nowTaken) set(entered);
  });

  function set(wanted: number) {
    const next = clamp(roundAsWritten(wanted, decimals), min, max);
    setTyped(null);
    if (next === value) return;
    feedback.tick();
    onChange(next);
  }

  function leave() {
    if (typed === null || typed.trim() === "") setTyped(null);
    else if (!problem) set(entered);
  }

  return (
    <div className="m-stepper">
      <label htmlFor={id}>
        {label} <small>{unit}</small>
      </label>
      <HoldButton label={`${label} moins`} onStep={() => set(entered - step)}>
        <Minus />
      </HoldButton>
      <input
        id={id}
        inputMode="decimal"
        value={typed ?? formatNumber(value, decimals, { signed: min < 0 })}
        aria-invalid={problem !== null || undefined}
        aria-describedby={problem ? reasonId : undefined}
        onFocus={(event) => {
          setFocused(true);
          event.target.select();
        }}
        onChange={(event) => setTyped(event.target.value)}
        onBlur={() => {
          setFocused(false);
          leave();
        }}
        onKeyDown={(event) => event.key === "Enter" && event.currentTarget.blur()}
      />
      <HoldButton label={`${label} plus`} onStep={() => set(entered + step)}>
        <Plus />
      </HoldButton>
      {problem && (
        <small id={reasonId} className="m-refused">
          {problem}
        </small>
      )}
    </div>
  );
}

function HoldButton({ label, onStep, children }: { label: string; onStep: () => void; children: ReactNode }) {
  const latest = useLatest(onStep);
  const timer = useRef<number>(undefined);
  const stop = () => clearTimeout(timer.current);
  useEffect(() => () => clearTimeout(timer.current), []);

  function repeat(delayMs: number) {
    stop();
    latest.current();
    timer.current = window.setTimeout(
      () => repeat(Math.max(HOLD.fastestMs, delayMs * HOLD.shortening)),
      delayMs,
    );
  }

  return (
    <button
      type="button"
      aria-label={label}
      onPointerDown={(event) => {
        // A finger stays captured by what it touched, and would never be seen leaving.
        (event.target as Element).releasePointerCapture(event.pointerId);
        repeat(HOLD.firstMs);
      }}
      onPointerUp={stop}
      onPointerLeave={stop}
      onPointerCancel={stop}
      onContextMenu={(event) => event.preventDefault()}
      onKeyDown={(event) => (event.key === "Enter" || event.key === " ") && onStep()}
    >
      {children}
    </button>
  );
}
