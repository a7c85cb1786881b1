import { type CSSProperties, useId } from "react";
import { clamp, formatNumber } from "@/domain/numbers";
import styles from "./Slider.module.css";

export interface SliderProps {
  label: string;
  value: number;
  onChange: (value: number) => void;
  min: number;
  max: number;
  step: number;
  /** Shows the sign, and fills the track from zero. */
  signed?: boolean;
  /** Written straight after the value. */
  unit?: string;
  /** Shown in place of the value. */
  text?: string;
}

/** A labelled slider that shows its value, with two decimals unless its step is whole. */
export function Slider({ label, value, onChange, min, max, step, signed, unit = "", text }: SliderProps) {
  const id = useId();
  const shown = text ?? formatNumber(value, Number.isInteger(step) ? 0 : 2, { signed }) + unit;
  const share = (at: number) => clamp((at - min) / (max - min), 0, 1);
  const ends = [share(signed ? 0 : min), share(value)];
  const fill = { "--from": `${100 * Math.min(...ends)}%`, "--to": `${100 * Math.max(...ends)}%` };
  return (
    <div className={styles.slider}>
      <label htmlFor={id}>{label}</label>
      <span className={styles.value} aria-hidden>
        {shown}
      </span>
      <input
        id={id}
        type="range"
        min={min}
        max={max}
        step={step}
        value={value}
        aria-valuetext={shown}
        style={fill as CSSProperties}
        onChange={(event) => onChange(event.target.valueAsNumber)}
      />
    </div>
  );
}
