import { memo, type RefObject } from "react";
import { useLatest } from "@/core/useLatest";
import { DATE_PATTERNS, formatDate, parseDate } from "@/domain/dates";
import { SIDES } from "@/domain/side";
import { birthAndAge, type WearerSearchRow } from "@/domain/wearers/wearer";
import type { View } from "./Toolbar";
import { useWearerDirectory } from "./useWearerDirectory";
import { WearerAvatar, WearerName, WornLensLine } from "./WearerBits";
import styles from "./WearerResults.module.css";

const MOST_FOUND = 50;
const COLUMNS = ["Porteur", "Naissance", "Lentille portée OD", "Lentille portée OG"];

/** Wearers appear one after the other, up to this rank. */
const LAST_STAGGERED: Record<View, number> = { cards: 14, list: 20 };
const STAGGER_MS = 12;

function activityText({ lastActivity }: WearerSearchRow): string {
  const date = formatDate(parseDate(lastActivity?.replace(" ", "T")), DATE_PATTERNS.long);
  return date && `Dernière activité le ${date}`;
}

interface WearerResultsProps {
  view: View;
  onOpenWearer: (wearer: WearerSearchRow) => void;
}

export function WearerResults({ view, onOpenWearer }: WearerResultsProps) {
  const { clientResults, currentLenses, order } = useWearerDirectory();
  return <Results {...{ view, clientResults, currentLenses, order }} open={useLatest(onOpenWearer)} />;
}

type ResultsProps = Pick<
  ReturnType<typeof useWearerDirectory>,
  "clientResults" | "currentLenses" | "order"
> & {
  view: View;
  open: RefObject<WearerResultsProps["onOpenWearer"]>;
};

// Not drawn again while a keystroke still waits for its answer.
const Results = memo(function Results({ view, clientResults, currentLenses, order, open }: ResultsProps) {
  const asCards = view === "cards";

  return (
    <>
      <div className={styles[view]}>
        {!asCards && (
          <div className={styles.columns}>
            {COLUMNS.map((title) => (
              <span key={title}>{title}</span>
            ))}
          </div>
        )}
        {clientResults.map((wearer, rank) => {
          const lenses = currentLenses[wearer.id];
          const birth = birthAndAge(wearer.birthDate);
          const activity = order.sort === "recent" && activityText(wearer);
          return (
            <button
              key={wearer.id}
              type="button"
              className={asCards ? styles.card : styles.row}
              style={{ animationDelay: `${Math.min(rank, LAST_STAGGERED[view]) * STAGGER_MS}ms` }}
              onClick={() => open.current(wearer)}
            >
              <span className={styles.who}>
                <WearerAvatar wearer={wearer} lenses={lenses} size={asCards ? 42 : 32} />
                <span className={styles.lines}>
                  <WearerName wearer={wearer} />
                  {asCards && birth && <small>{birth}</small>}
                  {wearer.ownerName && <small>{wearer.ownerName}</small>}
                  {activity && <small>{activity}</small>}
                </span>
              </span>
              {!asCards && <small>{birth || "—"}</small>}
              {SIDES.map((side) => (
                <WornLensLine
                  key={side}
                  side={side}
                  lens={lenses?.[side]}
                  fallback={asCards ? "Lentille portée non renseignée" : "Non renseignée"}
                />
              ))}
            </button>
          );
        })}
      </div>
      {clientResults.length >= MOST_FOUND && (
        <p className={styles.more}>
          50 premiers porteurs affichés — affinez la recherche pour trouver les autres.
        </p>
      )}
    </>
  );
});
