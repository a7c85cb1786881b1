import { memo, type RefObject } from "react";
import { useLatest } from "@/core/useLatest";
import { SIDES } from "@/domain/side";
import { activityText, birthAndAge, type WearerSearchRow, type WornLenses } from "@/domain/wearers/wearer";
import type { View } from "./Toolbar";
import { useWearerDirectory, useWearerSearch } from "./useWearerDirectory";
import { WearerAvatar, WearerName, WornLensLine } from "./WearerBits";
import styles from "./WearerResults.module.css";

const MOST_FOUND = 50;
const COLUMNS = ["Porteur", "Naissance", "Lentille portée OD", "Lentille portée OG"];

/** Wearers appear one after the other, up to this rank. */
const LAST_STAGGERED: Record<View, number> = { cards: 14, list: 20 };
const STAGGER_MS = 12;

interface WearerResultsProps {
  view: View;
  onOpenWearer: (wearer: WearerSearchRow) => void;
}

export function WearerResults({ view, onOpenWearer }: WearerResultsProps) {
  const { currentLenses, order } = useWearerDirectory();
  const { clientResults } = useWearerSearch();
  return <Results {...{ view, clientResults, currentLenses, order }} open={useLatest(onOpenWearer)} />;
}

type ResultsProps = Pick<ReturnType<typeof useWearerDirectory>, "currentLenses" | "order"> &
  Pick<ReturnType<typeof useWearerSearch>, "clientResults"> & {
    view: View;
    open: RefObject<WearerResultsProps["onOpenWearer"]>;
  };

// Not drawn again while a keystroke still waits for its answer.
const Results = memo(function Results({ view, clientResults, currentLenses, order, open }: ResultsProps) {
  return (
    <>
      <div className={styles[view]}>
        {view === "list" && (
          <div className={styles.columns}>
            {COLUMNS.map((title) => (
              <span key={title}>{title}</span>
            ))}
          </div>
        )}
        {clientResults.map((wearer, rank) => (
          <Result
            key={wearer.id}
            wearer={wearer}
            lenses={currentLenses[wearer.id]}
            view={view}
            withActivity={order.sort === "recent"}
            staggered={Math.min(rank, LAST_STAGGERED[view])}
            open={open}
          />
        ))}
      </div>
      {clientResults.length >= MOST_FOUND && (
        <p className={styles.more}>
          50 premiers porteurs affichés — affinez la recherche pour trouver les autres.
        </p>
      )}
    </>
  );
});

interface ResultProps {
  wearer: WearerSearchRow;
  lenses?: WornLenses;
  view: View;
  withActivity: boolean;
  /** The rank of its turn to appear. */
  staggered: number;
  open: ResultsProps["open"];
}

// A wearer that the next keystroke finds again, unchanged, is not drawn again.
const Result = memo(function Result({ wearer, lenses, view, withActivity, staggered, open }: ResultProps) {
  const asCards = view === "cards";
  const birth = birthAndAge(wearer.birthDate);
  const activity = withActivity && activityText(wearer);
  return (
    <button
      type="button"
      className={asCards ? styles.card : styles.row}
      style={{ animationDelay: `${staggered * STAGGER_MS}ms` }}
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
        // Under its column's title, a row's cell need not say again that it is the worn lens.
        <WornLensLine
          key={side}
          side={side}
          lens={lenses?.[side]}
          missing={asCards ? undefined : "Non renseignée"}
        />
      ))}
    </button>
  );
});
