import { expect, test } from "vitest";
import { type Box, placeToasts } from "./toast-place";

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
    { viewport, keepClear: [sidebar], dialog: null, dialogParts: [] },
    { left: 232, top: 598 },
  ],
  [
    "a short dialog leaves that corner free",
    {
      viewport,
      keepClear: [sidebar],
      dialog: box(300, 240, 740, 440),
      dialogParts: [box(560, 396, 728, 428)],
    },
    { left: 232, top: 598 },
  ],
  [
    "a dialog down to the footer: over its title, clear of its close button and of the field below",
    { viewport, keepClear: [sidebar, largeParts[2]], dialog: large, dialogParts: largeParts },
    { left: 232, top: 12 },
  ],
  [
    "a drawer along the right edge: beside the sidebar, off the drawer",
    {
      viewport,
      keepClear: [sidebar],
      dialog: box(600, 0, 1040, 680),
      dialogParts: [box(612, 600, 1028, 668)],
    },
    { left: 232, top: 598 },
  ],
  [
    "a dialog that fills the bottom left: the bottom right corner, beside it",
    {
      viewport: { width: 1320, height: 860 },
      keepClear: [box(0, 0, 220, 860)],
      dialog: box(230, 60, 900, 850),
      dialogParts: [box(230, 780, 900, 850), box(250, 700, 880, 760)],
    },
    { left: 948, top: 778 },
  ],
])("%s", (_, surroundings, place) => {
  expect(placeToasts(stack, surroundings)).toEqual(place);
});

test("a tall toast over a dialog full of fields covers a sliver of a field rather than the close button", () => {
  const field = box(40, 140, 548, 175);
  const dialogParts = [box(978, 23, 1010, 55), field, box(16, 600, 1024, 664)];
  const surroundings = {
    viewport,
    keepClear: [sidebar, dialogParts[2]],
    dialog: box(16, 16, 1024, 664),
    dialogParts,
  };
  expect(placeToasts({ width: 360, height: 140 }, surroundings)).toEqual({ left: 232, top: 12 });
});
