import { Minus, Plus } from "lucide-react";
import { type ReactNode, useEffect, useId, useRef, useState } from "react";
import { useLatest } from "@/core/useLatest";
import { clamp, decimalsOf, formatNumber, parseNumber, roundHalfAway } from "@/domain/numbers";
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

/** A number to type, or to step with buttons that repeat faster and faster while they are held. */
export function Stepper({ label, unit, step, min, max, value, onChange }: StepperProps) {
  const id = useId();
  // Taken when the field is left: half a number, brought within bounds, would drag other values along.
  const [typed, setTyped] = useState<string | null>(null);
  const decimals = decimalsOf(step);
  const entered = (typed === null ? null : parseNumber(typed)) ?? value;

  function set(wanted: number) {
    const next = clamp(roundHalfAway(wanted, decimals), min, max);
    setTyped(null);
    if (next === value) return;
    feedback.tick();
    onChange(next);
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
        onFocus={(event) => event.target.select()}
        onChange={(event) => setTyped(event.target.value)}
        onBlur={() => set(entered)}
        onKeyDown={(event) => event.key === "Enter" && event.currentTarget.blur()}
      />
      <HoldButton label={`${label} plus`} onStep={() => set(entered + step)}>
        <Plus />
      </HoldButton>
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
