import type { Side } from "@/domain/side";
import { comparisonRows, type ReadingRow, type TopographyDifference } from "@/domain/topography";
import styles from "./ReadingRows.module.css";

/** What was read from a difference map, alerting rows highlighted. */
export function ReadingRows({ rows }: { rows: readonly ReadingRow[] }) {
  return (
    <dl className={styles.rows}>
      {rows.map(({ label, value, detail, alert }) => (
        <div key={label} data-alert={alert || undefined}>
          <dt>{label}</dt>
          <dd className={styles.value}>{value}</dd>
          {detail && <dd>{detail}</dd>}
        </div>
      ))}
    </dl>
  );
}

export function ComparisonStats({ diff, side }: { diff: TopographyDifference; side: Side }) {
  return <ReadingRows rows={comparisonRows(diff, side)} />;
}
