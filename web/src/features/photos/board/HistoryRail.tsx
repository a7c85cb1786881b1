import { ImageOff } from "lucide-react";
import { useEffect, useRef } from "react";
import {
  type Board,
  type BoardItem,
  type HistoryBranch,
  nextPane,
  PANE_LETTERS,
  visitDate,
} from "@/domain/photos";
import { SIDE_LABELS, type Side } from "@/domain/side";
import { joinPresent } from "@/domain/text";
import { SideTag } from "@/ui/Badge";
import { Spinner } from "@/ui/Progress";
import { TopographyMap } from "@/views/topography";
import { StoredPhoto } from "../StoredPhoto";
import styles from "./HistoryRail.module.css";
import type { VisitLenses } from "./useBoardContent";

interface Choosing {
  board: Board;
  onChoose: (item: BoardItem, pane: number) => void;
}

interface HistoryRailProps extends Choosing {
  history: HistoryBranch[];
  lenses: VisitLenses;
  eye: Side | "both";
  fetching: boolean;
}

export function HistoryRail({ history, lenses, eye, fetching, ...choosing }: HistoryRailProps) {
  const branch = ({ visit, eyes, children }: HistoryBranch) => (
    <li key={visit.id} className={styles.visit}>
      <h4>
        {visit.label} <span>{visitDate(visit)}</span>
      </h4>
      <div className={styles.eyes}>
        {eyes.map(({ side, items }) => {
          const lens = lenses[visit.id]?.[side];
          return (
            <div key={side}>
              <p className={styles.eye}>
                <SideTag side={side} />
                {lens && (
                  <span className={styles.name} title={joinPresent([lens.params, lens.material])}>
                    {lens.name}
                  </span>
                )}
              </p>
              <div className={styles.thumbnails}>
                {items.map((item) => (
                  <Thumbnail key={item.key} item={item} {...choosing} />
                ))}
              </div>
            </div>
          );
        })}
      </div>
      {children.length > 0 && <ul className={styles.children}>{children.map(branch)}</ul>}
    </li>
  );

  return (
    <aside className={styles.rail} aria-label="Historique">
      <div className={styles.list}>
        <h3>Historique</h3>
        <ul>{history.map(branch)}</ul>
        {history.length === 0 && eye !== "both" && (
          <p className={styles.status}>Rien pour l'{SIDE_LABELS[eye].toLowerCase()}.</p>
        )}
        {fetching && (
          <p className={styles.status}>
            <Spinner size={14} />
            Lentilles et topographies des anciens dossiers…
          </p>
        )}
      </div>
      <div className={styles.help}>
        {choosing.board.panes.length > 1 ? (
          <p>
            Clic : panneau actif · <span>Maj + clic ou clic droit : panneau suivant</span>
          </p>
        ) : (
          <p>Clic : afficher l'image</p>
        )}
        <p>← → : image précédente / suivante</p>
      </div>
    </aside>
  );
}

function Thumbnail({ item, board, onChoose }: Choosing & { item: BoardItem }) {
  const ref = useRef<HTMLButtonElement>(null);
  const { panes, active } = board;
  const several = panes.length > 1;
  const letters = PANE_LETTERS.filter((_, index) => panes[index]?.item?.key === item.key);
  const current = panes[active].item?.key === item.key;
  const next = nextPane(board);
  const name = item.kind === "photo" ? item.label : "Topographie";

  useEffect(() => {
    if (current) ref.current?.scrollIntoView?.({ block: "nearest" });
  }, [current]);

  return (
    <button
      ref={ref}
      type="button"
      className={styles.thumbnail}
      aria-pressed={letters.length > 0}
      title={joinPresent([
        `${name} — clic : panneau ${PANE_LETTERS[active]}`,
        several && `Maj + clic : panneau ${PANE_LETTERS[next]}`,
      ])}
      onClick={(event) => onChoose(item, event.shiftKey ? next : active)}
      onContextMenu={(event) => {
        event.preventDefault();
        onChoose(item, next);
      }}
    >
      <span className={styles.picture}>
        {item.kind === "photo" ? (
          <StoredPhoto path={item.filePath} thumbnail unreadable={<ImageOff size={18} />} />
        ) : (
          <TopographyMap {...item.topo} side={item.side} size={58} variant="thumb" />
        )}
      </span>
      <span className={styles.name}>{item.kind === "photo" ? item.label : "Topo"}</span>
      {several && letters.length > 0 && <b className={styles.letters}>{letters.join(" ")}</b>}
    </button>
  );
}
