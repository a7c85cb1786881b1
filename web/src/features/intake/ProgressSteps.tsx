import { Check } from "lucide-react";
import styles from "./ProgressSteps.module.css";

export interface Progress {
  steps: readonly string[];
  /** Past the last step, all is done. */
  current: number;
  caption: string;
}

const BURST_COLOURS = ["#004C97", "#41748D", "#008755", "#840B55", "#702082"];
const BURST = Array.from({ length: 10 }, (_, dot) => ({
  transform: `rotate(${dot * 36}deg)`,
  color: BURST_COLOURS[dot % BURST_COLOURS.length],
}));

export function ProgressSteps({ steps, current, caption }: Progress) {
  const stateOf = (place: number) => (place < current ? "done" : place === current ? "active" : "todo");
  return (
    <div className={styles.progress}>
      <ol className={styles.track}>
        {steps.map((label, place) => (
          <li key={label} data-state={stateOf(place)} aria-current={place === current ? "step" : undefined}>
            <span className={styles.mark}>
              {place < current ? <Check strokeWidth={2.6} /> : place + 1}
              {current >= steps.length &&
                place === steps.length - 1 &&
                BURST.map((dot) => <span key={dot.transform} className={styles.spark} style={dot} />)}
            </span>
            {label}
          </li>
        ))}
      </ol>
      <p role="status">{caption}</p>
    </div>
  );
}
