import { type ControlSummary, isEmptySummary } from "@/domain/follow-up";
import type { Side } from "@/domain/side";
import styles from "./card.module.css";

interface ControlSummaryCardProps {
  side: Side;
  summary: ControlSummary;
  hasLens: boolean;
}

export function ControlSummaryCard({ side, summary, hasLens }: ControlSummaryCardProps) {
  const title = `Contrôle ${side}`;
  return (
    <section className={styles.card} data-side={side} aria-label={title}>
      <h3>{title}</h3>
      {isEmptySummary(summary) ? (
        <p className={styles.muted}>
          {hasLens ? "Rien n'est encore saisi pour cet œil." : "Pas de lentille à contrôler sur cet œil."}
        </p>
      ) : (
        <>
          {summary.sections.map(({ title, rows }) => (
            <div key={title}>
              <h4>{title}</h4>
              <dl className={styles.rows}>
                {rows.map(({ label, value, alert }) => (
                  <div key={label} data-alert={alert}>
                    <dt>{label}</dt>
                    <dd>{value}</dd>
                  </div>
                ))}
              </dl>
            </div>
          ))}
          {summary.comment && (
            <div>
              <h4>Commentaire</h4>
              <p className={styles.comment}>{summary.comment}</p>
            </div>
          )}
          <div>
            <h4>Variations de la lentille</h4>
            <Variations {...summary} />
          </div>
        </>
      )}
    </section>
  );
}

function Variations({ variations, optimised }: ControlSummary) {
  if (variations.length === 0) {
    return (
      <p className={styles.muted}>
        {optimised ? "Aucune : la lentille reste la même." : "Aucune optimisation appliquée."}
      </p>
    );
  }
  return (
    <table className={styles.variations}>
      <tbody>
        {variations.map(({ label, before, after, delta }) => (
          <tr key={label}>
            <th scope="row">{label}</th>
            <td>{before}</td>
            <td aria-label="devient">→</td>
            <td>
              <b>{after}</b>
            </td>
            <td>{delta}</td>
          </tr>
        ))}
      </tbody>
    </table>
  );
}
