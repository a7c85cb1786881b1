import { Columns2, Grid2x2, Images, Link2, Square } from "lucide-react";
import { useState } from "react";
import {
  type Board,
  type BoardItem,
  buildHistory,
  emptyPane,
  historyItems,
  openBoard,
  PANE_LETTERS,
  showInPane,
  showsSeveralPhotos,
  stepThrough,
  viewPhoto,
  visitCaption,
  withLink,
  withPaneCount,
} from "@/domain/photos";
import type { Side } from "@/domain/side";
import { countLabel, joinPresent } from "@/domain/text";
import { Button } from "@/ui/Button";
import { Dialog } from "@/ui/Dialog";
import { EmptyState } from "@/ui/EmptyState";
import { isTextEntry } from "@/ui/escape";
import { useWindowKeys } from "@/ui/keys";
import { Loading } from "@/ui/Progress";
import { Segmented } from "@/ui/Segmented";
import { BoardPane } from "./BoardPane";
import { HistoryRail } from "./HistoryRail";
import styles from "./PhotodocumentationDialog.module.css";
import { type BoardSources, useBoardContent } from "./useBoardContent";

interface PhotodocumentationDialogProps extends BoardSources {
  wearerName: string;
  currentVisitId?: string | null;
  onClose: () => void;
}

const EYE_FILTERS = [
  { value: "both", label: "Les deux yeux" },
  { value: "OD", label: "OD" },
  { value: "OG", label: "OG" },
] as const;

const PANE_COUNTS = [
  { value: "1", label: "1 image", icon: Square },
  { value: "2", label: "2 images", icon: Columns2 },
  { value: "4", label: "4 images", icon: Grid2x2 },
];

const KEY_STEPS: Record<string, 1 | -1> = { ArrowLeft: -1, ArrowUp: -1, ArrowRight: 1, ArrowDown: 1 };

function countsText(items: BoardItem[]): string {
  const photos = items.filter(({ kind }) => kind === "photo").length;
  return `${countLabel(photos, "photo")} · ${countLabel(items.length - photos, "topographie")}`;
}

/** Every photo and topography of a wearer, to compare one visit with another. */
export function PhotodocumentationDialog(props: PhotodocumentationDialogProps) {
  const { wearerName, visits, currentVisitId, onClose } = props;
  const { items, lenses, fetching } = useBoardContent(props);
  const [board, setBoard] = useState<Board>();
  const [eye, setEye] = useState<Side | "both">("both");

  const content = { visits, items: items ?? [] };
  if (!board && items?.length) setBoard(openBoard(content, currentVisitId));
  const update = (change: (board: Board) => Board) => setBoard((last) => last && change(last));
  const history = buildHistory(
    visits,
    content.items.filter(({ side }) => eye === "both" || side === eye),
  );

  useWindowKeys((event) => {
    const step = KEY_STEPS[event.key];
    if (!step || event.defaultPrevented || isTextEntry(event.target)) return;
    event.preventDefault();
    update((last) => stepThrough(last, historyItems(history), step));
  });

  const tools = board && (
    <>
      {showsSeveralPhotos(board) && (
        <Button
          size="sm"
          icon={Link2}
          aria-pressed={board.linked}
          title="Même zoom, même déplacement et mêmes réglages sur les photos affichées"
          onClick={() => setBoard(withLink(board, !board.linked))}
        >
          Zoom et réglages liés
        </Button>
      )}
      <Segmented size="sm" label="Œil" options={EYE_FILTERS} value={eye} onChange={setEye} />
      <Segmented
        size="sm"
        label="Nombre d'images"
        options={PANE_COUNTS}
        value={String(board.panes.length)}
        onChange={(count) => setBoard(withPaneCount(board, Number(count), content))}
      />
    </>
  );

  return (
    <Dialog
      layer="photodoc"
      size="full"
      title="Photodocumentation"
      subtitle={joinPresent([wearerName, items && countsText(items)])}
      actions={tools}
      bodyClassName={board ? styles.body : styles.waiting}
      onClose={onClose}
    >
      {board ? (
        <>
          <HistoryRail
            {...{ history, board, lenses, eye, fetching }}
            onChoose={(item, pane) => setBoard(showInPane(board, pane, item))}
          />
          <div className={styles.panes} data-count={board.panes.length}>
            {board.panes.map((pane, index) => (
              <BoardPane
                key={PANE_LETTERS[index]}
                {...{ board, index, lenses }}
                caption={pane.item ? visitCaption(visits, pane.item.visitId) : ""}
                onActivate={() => update((last) => ({ ...last, active: index }))}
                onEmpty={() => update((last) => emptyPane(last, index))}
                onView={(view) => update((last) => viewPhoto(last, index, view))}
              />
            ))}
          </div>
        </>
      ) : (
        <NothingYet loading={!items} fetching={fetching} />
      )}
    </Dialog>
  );
}

function NothingYet({ loading, fetching }: { loading: boolean; fetching: boolean }) {
  if (loading) return <Loading />;
  if (fetching) return <Loading label="Lentilles et topographies des anciens dossiers…" />;
  return (
    <EmptyState
      icon={Images}
      title="Aucune photo ni topographie pour ce porteur"
      hint="Ajoutez des photos depuis la carte d'un œil : Coller, Téléphone ou Ajouter."
    />
  );
}
