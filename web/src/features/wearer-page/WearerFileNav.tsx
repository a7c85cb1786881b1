import { ChevronLeft, Pin, X } from "lucide-react";
import { memo, useEffect, useState } from "react";
import { DATE_PATTERNS, formatDate } from "@/domain/dates";
import { countLabel } from "@/domain/text";
import { elapsed_since, type Wearer, type WearerSearchRow, wearerName } from "@/domain/wearers/wearer";
import { type ParkedSession, useWearerSession } from "@/features/session";
import { WearerAvatar, WearerQuickJump } from "@/features/wearers";
import { Button } from "@/ui/Button";
import styles from "./WearerFileNav.module.css";

const MOST_TABS = 3;
const CLOCK_PERIOD_MS = 20_000;

function useClock(running: boolean): number {
  const [now, setNow] = useState(Date.now);
  useEffect(() => {
    if (!running) return;
    setNow(Date.now());
    const timer = setInterval(() => setNow(Date.now()), CLOCK_PERIOD_MS);
    return () => clearInterval(timer);
  }, [running]);
  return now;
}

/** The strip at the top of the page: back to the list, to another wearer, or to one that was set aside. */
export const WearerFileNav = memo(function WearerFileNav({
  wearer,
  onShowSessions,
}: {
  wearer: Wearer;
  onShowSessions(): void;
}) {
  const { minimized, closeWearer, minimizeCurrentWearer, restoreSession, openWearerDetails } =
    useWearerSession();
  const now = useClock(minimized.length > 0);
  const others = minimized.filter((entry) => entry.wearer.id !== wearer.id);
  const hidden = others.slice(MOST_TABS);
  const tabs = minimized.filter((entry) => !hidden.includes(entry)).reverse();

  function jumpTo(chosen: WearerSearchRow) {
    const parked = minimized.find((entry) => entry.wearer.id === chosen.id);
    void (parked ? restoreSession(parked) : openWearerDetails(chosen));
  }

  return (
    <div className={styles.strip}>
      <Button
        variant="ghost"
        icon={ChevronLeft}
        className={styles.back}
        title="Revenir à la liste des porteurs"
        onClick={() => closeWearer()}
      >
        Porteurs
      </Button>
      <WearerQuickJump
        openWearerId={wearer.id}
        parked={minimized.map((entry) => ({ id: entry.wearer.id, parkedAt: entry.since }))}
        now={now}
        onOpenWearer={jumpTo}
      />
      <nav className={styles.tabs} aria-label="Porteurs mis de côté">
        {hidden.length > 0 && (
          <Button
            variant="ghost"
            size="sm"
            title={`${countLabel(hidden.length, "autre porteur", "autres porteurs")} mis de côté`}
            onClick={onShowSessions}
          >
            +{hidden.length}
          </Button>
        )}
        {tabs.map((entry) => (
          <ParkedTab key={entry.wearer.id} entry={entry} current={entry.wearer.id === wearer.id} now={now} />
        ))}
        {others.length === minimized.length && (
          <Button
            variant="ghost"
            size="sm"
            icon={Pin}
            title="Mettre ce porteur de côté : sa fiche garde un onglet ici, avec le temps écoulé, jusqu'à ce que vous le retiriez"
            onClick={() => minimizeCurrentWearer()}
          >
            Mettre de côté
          </Button>
        )}
      </nav>
    </div>
  );
});

function ParkedTab({ entry, current, now }: { entry: ParkedSession; current: boolean; now: number }) {
  const { switchToSession, unparkWearer } = useWearerSession();
  const name = wearerName(entry.wearer);
  const parkedAt = entry.since
    ? ` (mis de côté à ${formatDate(new Date(entry.since), DATE_PATTERNS.time)})`
    : "";
  return (
    <div className={styles.tab} data-current={current}>
      <button
        type="button"
        className={styles.open}
        aria-current={current && "page"}
        disabled={current}
        title={current ? `${name} : fiche ouverte, gardée sous la main` : `Ouvrir ${name}${parkedAt}`}
        onClick={() => switchToSession(entry)}
      >
        <WearerAvatar wearer={entry.wearer} size={22} />
        <span className={styles.name}>{name}</span>
        {!current && <small>{elapsed_since(entry.since, now)}</small>}
      </button>
      <button
        type="button"
        className={styles.remove}
        aria-label={`Retirer ${name} des porteurs mis de côté`}
        title="Retirer de mes porteurs mis de côté"
        onClick={() => unparkWearer(entry.wearer.id)}
      >
        <X size={13} />
      </button>
    </div>
  );
}
