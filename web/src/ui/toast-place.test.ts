import { expect, test } from "vitest";
import { type Box, placeToasts, toastsThatFit } from "./toast-place";

const box = (left: number, top: number, right: number, bottom: number): Box => ({ left, top, right, bottom });

// The smallest window, with its sidebar, and a stack of one toast.
const viewport = { width: 1040, height: 680 };
const sidebar = box(0, 0, 220, 680);
const stack = { width: 360, height: 70 };

// A dialog of 860 by 640 in the middle: its close button at the top right, a field under its title, its
// footer along its bottom.
const large = box(90, 20, 950, 660);
const largeParts = [box(910, 32, 942, 64), box(110, 100, 500, 132), box(90, 600, 950, 660)];

test.each<[string, Parameters<typeof placeToasts>[1], { left: number; top: number }]>([
  [
    "no dialog: the bottom left corner beside the sidebar",
    { viewport, keepClear: [sidebar], dialog: null, parts: [] },
    { left: 232, top: 598 },
  ],
  [
    "a short dialog leaves that corner free",
    {
      viewport,
      keepClear: [sidebar],
      dialog: box(300, 240, 740, 440),
      parts: [box(560, 396, 728, 428)],
    },
    { left: 232, top: 598 },
  ],
  [
    "a drawer along the right edge: beside the sidebar, off the drawer",
    {
      viewport,
      keepClear: [sidebar],
      dialog: box(600, 0, 1040, 680),
      parts: [box(612, 600, 1028, 668)],
    },
    { left: 232, top: 598 },
  ],
  [
    "a dialog that fills the bottom left: the bottom right corner, beside it",
    {
      viewport: { width: 1320, height: 860 },
      keepClear: [box(0, 0, 220, 860)],
      dialog: box(230, 60, 900, 850),
      parts: [box(230, 780, 900, 850), box(250, 700, 880, 760)],
    },
    { left: 948, top: 778 },
  ],
])("%s", (_, surroundings, place) => {
  expect(placeToasts(stack, surroundings)).toEqual(place);
});

const covered = (place: { left: number; top: number }, size: typeof stack, boxes: readonly Box[]) => {
  const toast = box(place.left, place.top, place.left + size.width, place.top + size.height);
  return boxes.filter(
    (other) =>
      Math.min(toast.right, other.right) > Math.max(toast.left, other.left) &&
      Math.min(toast.bottom, other.bottom) > Math.max(toast.top, other.top),
  );
};

// Where some place covers nothing, the toasts go there, wherever it is.
test.each<[string, typeof stack, Parameters<typeof placeToasts>[1]]>([
  [
    "a dialog down to its footer: along its top, between its title and its close button",
    stack,
    {
      viewport,
      keepClear: [sidebar, largeParts[2]],
      dialog: large,
      parts: [...largeParts, box(110, 32, 400, 60)],
    },
  ],
  [
    "a tall toast over a dialog full of fields: in the gap below the field",
    { width: 360, height: 140 },
    {
      viewport,
      keepClear: [sidebar, box(16, 600, 1024, 664)],
      dialog: box(16, 16, 1024, 664),
      parts: [box(978, 23, 1010, 55), box(40, 140, 548, 175), box(16, 600, 1024, 664), box(40, 32, 420, 60)],
    },
  ],
  [
    "a dialog of two columns down to its footer: in the right one, under its list, closer to it than elsewhere",
    { width: 360, height: 82 },
    {
      viewport,
      keepClear: [box(0, 0, 66, 680), box(90, 583, 950, 645)],
      dialog: box(90, 35, 950, 645),
      parts: [
        box(114, 48, 881, 70),
        box(114, 70, 881, 88),
        box(905, 52, 937, 84),
        box(114, 147, 534, 267),
        box(114, 280, 534, 565),
        box(566, 120, 926, 490),
        box(90, 583, 950, 645),
      ],
    },
  ],
  [
    "no dialog, lines of text along the bottom: above them",
    stack,
    {
      viewport,
      keepClear: [sidebar],
      dialog: null,
      parts: [box(240, 20, 1028, 60)],
      lines: [box(232, 560, 1028, 600), box(232, 610, 1028, 668)],
    },
  ],
  [
    "no dialog, a page whose buttons fill the bottom left corner: beside them",
    stack,
    {
      viewport,
      keepClear: [sidebar],
      dialog: null,
      parts: [box(240, 560, 620, 600), box(240, 620, 620, 660), box(240, 20, 1028, 60)],
    },
  ],
])("%s", (_, size, surroundings) => {
  const place = placeToasts(size, surroundings);
  const around = [...surroundings.parts, ...surroundings.keepClear, ...(surroundings.lines ?? [])];
  expect(covered(place, size, around)).toEqual([]);
  expect([place.left >= 12, place.top >= 12]).toEqual([true, true]);
  expect([
    place.left + size.width <= viewport.width - 12,
    place.top + size.height <= viewport.height - 12,
  ]).toEqual([true, true]);
});

test("a page with no room spared covers a line of text rather than a sliver of a control", () => {
  const line = box(232, 12, 1028, 90);
  const panel = box(232, 100, 1028, 668);
  const place = placeToasts(stack, {
    viewport,
    keepClear: [sidebar],
    dialog: null,
    parts: [panel],
    lines: [line],
  });
  expect(covered(place, stack, [line, panel])).toEqual([line]);
});

test("a dialog with no room spared covers a sliver of a field rather than its close button or its title", () => {
  const field = box(40, 80, 1000, 560);
  const close = box(978, 23, 1010, 55);
  const title = box(40, 23, 600, 55);
  const surroundings = {
    viewport,
    keepClear: [sidebar, box(16, 600, 1024, 664)],
    dialog: box(16, 16, 1024, 664),
    parts: [close, title, field, box(16, 600, 1024, 664)],
  };
  const place = placeToasts({ width: 360, height: 140 }, surroundings);
  expect(covered(place, { width: 360, height: 140 }, surroundings.parts)).toEqual([field]);
});

test.each<[string, readonly Box[], number]>([
  // Free above the part, within the margins: room for the first toast of 70, and for it with the second of 90
  // only where 168 pixels are free.
  ["room for the first toast alone: it alone is shown", [box(232, 150, 1028, 668)], 1],
  ["room for the two: both are shown", [box(232, 300, 1028, 668)], 2],
  ["no room even for one: the first is shown, wherever it covers least", [box(232, 12, 1028, 668)], 1],
])("toasts that fit together, %s", (_, parts, count) => {
  const around = { viewport, keepClear: [sidebar], dialog: null, parts };
  const found = toastsThatFit(360, [70, 90], 8, around);
  const height = count === 1 ? 70 : 168;
  expect(found).toEqual({ count, place: placeToasts({ width: 360, height }, around) });
});
