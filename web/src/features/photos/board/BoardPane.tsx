import { ExternalLink, Images, SlidersHorizontal, X } from "lucide-react";
import { useState } from "react";
import { open_attachment } from "@/core/commands/attachments";
import { errorText, succeeded } from "@/core/invoke";
import { clamp } from "@/domain/numbers";
import {
  type Board,
  type BoardItem,
  isAdjusted,
  NO_ZOOM,
  PANE_LETTERS,
  type Pane,
  type PhotoItem,
  type PhotoView,
} from "@/domain/photos";
import { joinPresent } from "@/domain/text";
import { SideTag } from "@/ui/Badge";
import { Button, IconButton } from "@/ui/Button";
import { EmptyState } from "@/ui/EmptyState";
import { useResize } from "@/ui/resize";
import { useNotify } from "@/ui/Toasts";
import { TopographyMap } from "@/views/topography";
import { AdjustmentsPanel } from "./AdjustmentsPanel";
import styles from "./BoardPane.module.css";
import type { VisitLenses } from "./useBoardContent";
import { ZoomablePhoto } from "./ZoomablePhoto";

interface BoardPaneProps {
  board: Board;
  index: number;
  /** Names the visit of what the pane shows. */
  caption: string;
  lenses: VisitLenses;
  onActivate: () => void;
  onEmpty: () => void;
  onView: (view: Partial<PhotoView>) => void;
}

export function BoardPane({ board, index, caption, lenses, onActivate, onEmpty, onView }: BoardPaneProps) {
  const pane = board.panes[index];
  const { item } = pane;
  const several = board.panes.length > 1;
  const active = index === board.active;
  const name = item?.kind === "photo" ? item.label : "Topographie";
  return (
    <section
      className={styles.pane}
      aria-label={`Panneau ${PANE_LETTERS[index]}`}
      data-active={several && active}
      onPointerDown={onActivate}
    >
      <div className={styles.head}>
        {several && (
          <button type="button" className={styles.letter} aria-pressed={active} onClick={onActivate}>
            {PANE_LETTERS[index]}
          </button>
        )}
        {item && (
          <>
            <SideTag side={item.side} />
            <div className={styles.titles} title={`${name}\n${caption}`}>
              <h3 className={styles.line}>{name}</h3>
              <p className={styles.line}>{caption}</p>
            </div>
            <IconButton size="sm" icon={X} label="Vider ce panneau" onClick={onEmpty} />
          </>
        )}
      </div>
      {item?.kind === "photo" && <PhotoStage pane={pane} item={item} onView={onView} />}
      {item?.kind === "topo" && <TopographyStage item={item} />}
      {item ? (
        <LensLegend item={item} lenses={lenses} />
      ) : (
        <div className={styles.stage}>
          <EmptyState
            compact
            icon={Images}
            title={index === 0 ? "Image" : "Image à comparer"}
            hint={
              active
                ? "Choisissez une image dans l'historique"
                : "Cliquez ici, puis sur une image de l'historique"
            }
          />
        </div>
      )}
    </section>
  );
}

function PhotoStage({
  pane,
  item,
  onView,
}: { pane: Pane; item: PhotoItem } & Pick<BoardPaneProps, "onView">) {
  const [adjusting, setAdjusting] = useState(false);
  const notify = useNotify();
  const { zoom, adjustments } = pane;
  return (
    <div className={styles.stage}>
      <ZoomablePhoto {...{ item, zoom, adjustments }} onZoom={(next) => onView({ zoom: next })} />
      <div className={styles.tools}>
        {zoom.s > 1 && (
          <Button size="sm" title="Taille d'origine" onClick={() => onView({ zoom: NO_ZOOM })}>
            {Math.round(zoom.s * 100)} %
          </Button>
        )}
        <Button
          size="sm"
          icon={SlidersHorizontal}
          variant={isAdjusted(adjustments) ? "primary" : "secondary"}
          title="Luminosité, contraste, saturation"
          aria-expanded={adjusting}
          onClick={() => setAdjusting(!adjusting)}
        >
          Réglages
        </Button>
        <IconButton
          size="sm"
          variant="secondary"
          icon={ExternalLink}
          label="Ouvrir avec l'application de photos"
          onClick={() =>
            succeeded(open_attachment(item.filePath)).catch((error) =>
              notify("error", "Ouverture impossible", errorText(error)),
            )
          }
        />
      </div>
      {adjusting && (
        <AdjustmentsPanel
          adjustments={adjustments}
          onChange={(next) => onView({ adjustments: next })}
          onClose={() => setAdjusting(false)}
        />
      )}
    </div>
  );
}

/** Under the map, for its colour bar. */
const LEGEND_ROOM = 64;

function TopographyStage({ item }: { item: BoardItem & { kind: "topo" } }) {
  const [size, setSize] = useState(0);
  const ref = useResize<HTMLDivElement>(({ clientWidth, clientHeight }) =>
    setSize(clamp(Math.min(clientWidth - 32, clientHeight - LEGEND_ROOM), 140, 620)),
  );
  return (
    <div ref={ref} className={styles.stage}>
      {size > 0 && <TopographyMap {...item.topo} side={item.side} size={size} />}
    </div>
  );
}

function LensLegend({ item, lenses }: { item: BoardItem; lenses: VisitLenses }) {
  const eyes = lenses[item.visitId];
  const lens = eyes?.[item.side];
  if (!lens) {
    const known = eyes ? "Pas de lentille dans ce dossier" : "Lentille non disponible";
    return <p className={styles.legend}>{eyes === undefined ? "Lentille…" : known}</p>;
  }
  const details = joinPresent([lens.params, lens.material]);
  return (
    <p className={styles.legend} title={details}>
      <span className={styles.family} style={{ background: lens.color }} />
      <b>{lens.name}</b>
      <span className={styles.line}>{details}</span>
    </p>
  );
}
