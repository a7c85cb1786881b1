import { ChevronRight } from "lucide-react";
import { useNavigation } from "@/core/navigation";
import { DATE_PATTERNS, formatDate } from "@/domain/dates";
import styles from "./Figures.module.css";
import { useWearerDirectory } from "./useWearerDirectory";

export interface FiguresProps {
  /** Topographies ready to import. */
  pendingCount: number;
  /** Parked wearers. */
  minimizedCount: number;
  onShowSessions: () => void;
}

export function Figures({ pendingCount, minimizedCount, onShowSessions }: FiguresProps) {
  const { syncCount, lastSyncAt, currentLenses } = useWearerDirectory();
  const { navigate } = useNavigation();
  return (
    <div className={styles.figures}>
      <Figure
        title="Porteurs"
        count={syncCount}
        text={
          lastSyncAt ? `Synchronisés à ${formatDate(lastSyncAt, DATE_PATTERNS.time)}` : "Dans le cache local"
        }
        color="--tv-blue"
      />
      <Figure
        title="Topographies"
        count={pendingCount}
        text={pendingCount > 0 ? "Prêtes à importer" : "Rien en attente"}
        color="--tv-green"
        onClick={() => navigate("topos")}
      />
      {minimizedCount > 0 ? (
        <Figure
          title="En cours"
          count={minimizedCount}
          text={`Dossier${minimizedCount > 1 ? "s" : ""} mis de côté`}
          color="--tv-violet"
          onClick={onShowSessions}
        />
      ) : (
        <Figure
          title="Lentilles portées"
          count={Object.keys(currentLenses).length}
          text="Renseignées"
          color="--tv-steel"
        />
      )}
    </div>
  );
}

interface FigureProps {
  title: string;
  count: number;
  text: string;
  color: `--tv-${string}`;
  onClick?: () => void;
}

function Figure({ title, count, text, color, onClick }: FigureProps) {
  const Tag = onClick ? "button" : "div";
  return (
    <Tag className={styles.figure} onClick={onClick}>
      <span className={styles.count} style={{ background: `var(${color})` }}>
        {count}
      </span>
      <span className={styles.words}>
        <b>{title}</b>
        <small>{text}</small>
      </span>
      {onClick && <ChevronRight size={16} />}
    </Tag>
  );
}
