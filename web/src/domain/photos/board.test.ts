import { expect, test } from "vitest";
import type { Side } from "../side";
import { sampleMap } from "../topography/test-corneas";
import {
  type AttachmentRecord,
  type Board,
  boardVisits,
  buildHistory,
  emptyPane,
  heldItems,
  historyItems,
  NO_ZOOM,
  openBoard,
  showInPane,
  stepThrough,
  viewPhoto,
  visitCaption,
  withLink,
  withPaneCount,
  zoomAt,
} from ".";

const control = (id: string, day: string) =>
  ({ id, sourceFileId: "f1", kind: "control", createdAt: `${day}T10:00:00Z`, motif: null }) as const;
const visits = boardVisits({
  files: [{ id: "f1", createdAt: "2026-01-05T10:00:00Z" }],
  localFiles: [control("local_1", "2026-02-01"), control("local_2", "2026-03-01")],
});

const photo = (id: string, side: Side, followupId: string | null, fileType = "image/png") =>
  ({ id, side, followupId, fileType, filename: `${id}.png`, label: "" }) as AttachmentRecord;
const items = heldItems("f1", visits, { OD: { points: sampleMap(() => 43) }, OG: { points: [] } }, [
  photo("orphan", "OD", "local_gone"),
  photo("march", "OD", "local_2"),
  photo("february", "OD", "local_1"),
  photo("video", "OD", null, "video/mp4"),
  photo("left", "OG", "local_1"),
]);
const content = { visits, items };

const nameOf = (item: (typeof items)[number] | null) => (item?.kind === "photo" ? item.label : item?.kind);
const shown = (board: Board) => board.panes.map(({ item }) => nameOf(item));
const scales = (board: Board) => board.panes.map(({ zoom }) => zoom.s);

test("the history files each photo under the visit at which it was taken", () => {
  const history = historyItems(buildHistory(visits, items));
  expect(history.map(nameOf)).toEqual(["topo", "orphan", "march", "february", "left"]);
  expect(visitCaption(visits, "f1")).toBe("Dossier 1 · 5 janvier 2026");
  expect(visitCaption(visits, "local_1")).toBe("Dossier 1 › Contrôle 1 du 1 février");

  const first = openBoard(content, "f1");
  expect(shown(stepThrough(first, history, -1))[0]).toBe("topo");
  expect(shown(stepThrough(stepThrough(first, history, -1), history, -1))[0]).toBe("topo");
});

test("the panes compare the same eye with the visit before", () => {
  const board = openBoard(content, "local_2");
  expect(shown(board)).toEqual(["march", "february"]);
  expect(shown(withPaneCount(board, 4, content))).toEqual(["march", "february", "orphan", "topo"]);
  expect(withPaneCount({ ...board, active: 1 }, 1, content).active).toBe(0);
  expect(shown(openBoard({ visits, items: [] }, "f1"))).toEqual([undefined]);

  const refilled = showInPane(emptyPane(emptyPane(board, 1), 0), 0, items[4]);
  expect([shown(refilled), refilled.active]).toEqual([["left", undefined], 1]);
});

test("linked photos share their zoom, which a topography does not", () => {
  const board = withPaneCount(openBoard(content, "local_2"), 4, content);
  const zoom = { s: 2, x: 0, y: 0 };
  expect(scales(viewPhoto(board, 1, { zoom }))).toEqual([2, 2, 2, 1]);

  const apart = viewPhoto(withLink(board, false), 0, { zoom });
  expect(scales(apart)).toEqual([2, 1, 1, 1]);
  expect(scales(withLink(apart, true))).toEqual([2, 2, 2, 1]);
});

test("zooming holds the point under the pointer, within the frame and the largest scale", () => {
  const frame = { width: 400, height: 200 };
  const zoomed = zoomAt(NO_ZOOM, 20, { x: 100, y: -50 }, frame);
  expect(zoomed).toEqual({ s: 8, x: -700, y: 350 });
  expect(zoomAt(zoomed, 2, { x: -200, y: 0 }, frame)).toEqual({ s: 2, x: -200, y: 87.5 });
  expect(zoomAt(zoomed, 0.5, { x: 10, y: 10 }, frame)).toEqual(NO_ZOOM);
});
