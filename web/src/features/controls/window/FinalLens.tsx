import { lensDifferences, type UnmadeChange } from "@/domain/follow-up";
import { displayed_parameters, type LensRecord, parameter_step, parameterName } from "@/domain/lens";
import { formatNumber } from "@/domain/numbers";
import type { Side } from "@/domain/side";
import styles from "./window.module.css";

interface FinalLensProps {
  side: Side;
  controlled: LensRecord;
  proposed: LensRecord;
  /** Its changes are those already applied to this visit. */
  applied: boolean;
  /** Its values that the model is not made in. */
  unmade: readonly UnmadeChange[];
}

/** The lens that applying would store, with all that follows from the changes. */
export function FinalLens({ side, controlled, proposed, applied, unmade }: FinalLensProps) {
  const title = `Lentille finale ${side}`;
  const earlier = lensDifferences(controlled, proposed);
  return (
    <section className={styles.final} aria-label={title}>
      <h3>{title}</h3>
      {displayed_parameters(proposed.parameters).map(({ key, label, raw }) => {
        const was = earlier[parameterName(key)];
        const decimals = parameter_step(key) < 1 ? 2 : 0;
        const refused = unmade.find(({ name }) => name === parameterName(key));
        return (
          <span
            key={key}
            data-changed={was !== undefined || undefined}
            data-unmade={refused !== undefined || undefined}
            title={refused?.text}
          >
            {label} {was !== undefined && <s>{formatNumber(was, decimals)}</s>}{" "}
            <b>{formatNumber(raw, decimals)}</b>{" "}
          </span>
        );
      })}
      {Object.keys(earlier).length === 0 && <i>inchangée</i>}
      {applied && <i>appliquée à ce suivi</i>}
    </section>
  );
}
