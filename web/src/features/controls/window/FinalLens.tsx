import { lensDifferences } from "@/domain/follow-up";
import { displayed_parameters, format_parameter_value, type LensRecord, parameterName } from "@/domain/lens";
import type { Side } from "@/domain/side";
import styles from "./window.module.css";

interface FinalLensProps {
  side: Side;
  controlled: LensRecord;
  proposed: LensRecord;
}

/** The lens that applying would store, with all that follows from the changes. */
export function FinalLens({ side, controlled, proposed }: FinalLensProps) {
  const title = `Lentille finale ${side}`;
  const earlier = lensDifferences(controlled, proposed);
  return (
    <section className={styles.final} aria-label={title}>
      <h3>{title}</h3>
      {displayed_parameters(proposed.parameters).map(({ key, label, value }) => {
        const was = earlier[parameterName(key)];
        return (
          <span key={key} data-changed={was !== undefined || undefined}>
            {label} {was !== undefined && <s>{format_parameter_value(was)}</s>} <b>{value}</b>{" "}
          </span>
        );
      })}
      {Object.keys(earlier).length === 0 && <i>inchangée</i>}
    </section>
  );
}
