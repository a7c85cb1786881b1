import type { BoardItem, BoardVisit } from "./board-items";
import { type Adjustments, NO_ZOOM, UNADJUSTED, type Zoom } from "./photo-view";

// The panes of the photodocumentation. Each function gives a new board.

export interface PhotoView {
  zoom: Zoom;
  adjustments: Adjustments;
}

export interface Pane extends PhotoView {
  item: BoardItem | null;
}

export interface Board {
  panes: Pane[];
  active: number;
  /** The photos share their zoom and adjustments. */
  linked: boolean;
}

/** All that can be shown. Visits are newest first. */
interface BoardContent {
  visits: readonly BoardVisit[];
  items: readonly BoardItem[];
}

export const PANE_LETTERS = ["A", "B", "C", "D"] as const;

const EMPTY_PANE: Pane = { item: null, zoom: NO_ZOOM, adjustments: UNADJUSTED };

const showsPhoto = (pane: Pane) => pane.item?.kind === "photo";

export const showsSeveralPhotos = (board: Board): boolean => board.panes.filter(showsPhoto).length > 1;

export const nextPane = (board: Board): number => (board.active + 1) % board.panes.length;

const change = (
  board: Board,
  concerns: (pane: Pane, index: number) => boolean,
  to: Partial<Pane>,
): Board => ({
  ...board,
  panes: board.panes.map((pane, index) => (concerns(pane, index) ? { ...pane, ...to } : pane)),
});

const place = (board: Board, at: number, item: BoardItem | null): Board =>
  change(board, (_, index) => index === at, { item, zoom: NO_ZOOM });

/** The best first: the same eye at the visit before. */
function comparableTo(reference: BoardItem, { visits, items }: BoardContent): BoardItem[] {
  const age = (item: BoardItem) => visits.findIndex((visit) => visit.id === item.visitId);
  const sameEye = items.filter((item) => item.side === reference.side);
  const alike = sameEye.filter((item) => item.kind === reference.kind);
  const older = alike.filter((item) => age(item) > age(reference)).sort((a, b) => age(a) - age(b));
  return [...older, ...alike, ...sameEye, ...items];
}

/** Sets the number of panes, and fills the empty ones. */
export function withPaneCount(board: Board, count: number, content: BoardContent): Board {
  const panes = Array.from({ length: count }, (_, index) => board.panes[index] ?? EMPTY_PANE);
  const reference = panes[0].item ?? content.items[0];
  const candidates = reference ? comparableTo(reference, content) : [];
  for (const [index, pane] of panes.entries()) {
    const unseen = candidates.find(({ key }) => !panes.some((other) => other.item?.key === key));
    if (!pane.item && unseen) panes[index] = { ...pane, item: unseen };
  }
  return { ...board, panes, active: board.active < count ? board.active : 0 };
}

/** Opens on the current visit's first photo, beside what compares best with it. */
export function openBoard(content: BoardContent, currentVisitId: string | null | undefined): Board {
  const { items } = content;
  const visitId = (items.find((item) => item.visitId === currentVisitId) ?? items[0])?.visitId;
  const own = items.filter((item) => item.visitId === visitId);
  const item = own.find(({ kind }) => kind === "photo") ?? own[0] ?? null;
  const alone = { panes: [{ ...EMPTY_PANE, item }], active: 0, linked: true };
  return withPaneCount(alone, items.length > 1 ? 2 : 1, content);
}

/** The first pane that is still empty becomes the active one. */
export function showInPane(board: Board, at: number, item: BoardItem): Board {
  const shown = place(board, at, item);
  const empty = shown.panes.findIndex((pane) => !pane.item);
  return empty < 0 ? shown : { ...shown, active: empty };
}

export const emptyPane = (board: Board, at: number): Board => ({ ...place(board, at, null), active: at });

/** Moves the active pane along `list`, and stops at its ends. */
export function stepThrough(board: Board, list: readonly BoardItem[], step: 1 | -1): Board {
  const index = list.findIndex(({ key }) => key === board.panes[board.active].item?.key);
  const item = list[index < 0 ? 0 : index + step];
  return item ? place(board, board.active, item) : board;
}

export function viewPhoto(board: Board, at: number, view: Partial<PhotoView>): Board {
  const shared = board.linked && showsPhoto(board.panes[at]);
  return change(board, (pane, index) => index === at || (shared && showsPhoto(pane)), view);
}

/** Linking hands the active pane's view to every photo. */
export function withLink(board: Board, linked: boolean): Board {
  const { zoom, adjustments } = board.panes[board.active];
  return change({ ...board, linked }, (pane) => linked && showsPhoto(pane), { zoom, adjustments });
}
