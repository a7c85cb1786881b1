// Where the toasts go: off the sidebar, and off what the fitter may press or must read in the open dialog, or on
// the page when none is open. Pure geometry, in CSS pixels of the viewport.

export interface Box {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

export interface Surroundings {
  viewport: { width: number; height: number };
  /** Covered only when every other place covers more of them: the sidebar, a dialog's footer. */
  keepClear: readonly Box[];
  /** The topmost dialog, which the toasts stay off when there is room around it. */
  dialog: Box | null;
  /** What can be pressed or must be read in that dialog, or on the page: covered only when no place spares them. */
  parts: readonly Box[];
  /** Its lines of text: spared where that costs no part. */
  lines?: readonly Box[];
}

export const TOAST_MARGIN = 12;
/** The least room between the stack and the parts around it in a gap of a dialog. */
const GAP = 4;

// Each square pixel of a kept clear zone outweighs the covering of the whole of any part; each part counts
// by the share of it that is covered, so that a sliver of a field weighs less than a whole button; and that
// outweighs the covering of the dialog's plain surface.
const ZONE_WEIGHT = 1e6;
const PART_WEIGHT = 1e4;
// A part's edge hidden counts as a quarter of it: a control cut at its edge looks covered, and is pressed there.
const EDGE_SHARE = 0.25;
// Covering the whole of a line counts as much as a hundredth of a part.
const LINE_WEIGHT = 1e2;
const SURFACE_WEIGHT = 1e-4;

const overlap = (a: Box, b: Box): number =>
  Math.max(0, Math.min(a.right, b.right) - Math.max(a.left, b.left)) *
  Math.max(0, Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top));

/**
 * The top left corner of a stack of that size. The places tried, in order of preference: the bottom left
 * corner beside what is kept clear, the other corners, just around the dialog, then beside each part, along
 * the top and bottom or the sides, then in a dialog's gaps between parts; the first that covers the least wins.
 */
export function placeToasts(
  size: { width: number; height: number },
  { viewport, keepClear, dialog, parts, lines = [] }: Surroundings,
): Place {
  const [lowest, highest] = [TOAST_MARGIN, viewport.height - TOAST_MARGIN - size.height];
  const [leftmost, rightmost] = [TOAST_MARGIN, viewport.width - TOAST_MARGIN - size.width];
  const besideZones = keepClear.map((zone) => zone.right + TOAST_MARGIN);
  const xs = [...besideZones, leftmost, rightmost];
  const ys = [highest, lowest];
  const corners = ys.flatMap((top) => xs.map((left) => ({ left, top })));
  const around = dialog
    ? [
        ...xs.flatMap((left) => [
          { left, top: dialog.bottom + TOAST_MARGIN },
          { left, top: dialog.top - TOAST_MARGIN - size.height },
        ]),
        ...ys.flatMap((top) => [
          { left: dialog.left - TOAST_MARGIN - size.width, top },
          { left: dialog.right + TOAST_MARGIN, top },
        ]),
      ]
    : [];
  // In the gaps between parts: beside each one, at the heights and lefts above. Parts in rows and columns share
  // their edges, so that each edge gives one place.
  const edges = (values: number[]) => [...new Set(values)];
  const partLefts = edges(
    [...parts, ...lines].flatMap(({ left, right }) => [
      right + TOAST_MARGIN,
      left - TOAST_MARGIN - size.width,
    ]),
  );
  const partTops = edges(
    [...parts, ...lines].flatMap(({ top, bottom }) => [
      bottom + TOAST_MARGIN,
      top - TOAST_MARGIN - size.height,
    ]),
  );
  const besideParts = [
    ...partLefts.flatMap((left) => ys.map((top) => ({ left, top }))),
    ...partTops.flatMap((top) => xs.map((left) => ({ left, top }))),
  ];
  // A dialog's few parts leave gaps in its columns, below one part and in line with or beside another, where the
  // stack may come closer to them: each pair of their edges is tried. A page holds too many parts for that.
  const within = (low: number, high: number) => (value: number) => value >= low && value <= high;
  const gapLefts = dialog
    ? edges(
        parts.flatMap(({ left, right }) => [left, right - size.width, right + GAP, left - GAP - size.width]),
      ).filter(within(dialog.left, dialog.right - size.width))
    : [];
  const gapTops = dialog
    ? edges(parts.flatMap(({ top, bottom }) => [bottom + GAP, top - GAP - size.height])).filter(
        within(dialog.top, dialog.bottom - size.height),
      )
    : [];

  const inside = ({ left, top }: { left: number; top: number }) => ({
    left: Math.min(Math.max(left, leftmost), Math.max(rightmost, leftmost)),
    top: Math.min(Math.max(top, lowest), Math.max(highest, lowest)),
  });
  const areaOf = (part: Box) => (part.right - part.left) * (part.bottom - part.top);
  const weighed = [
    ...parts.map((part) => ({ part, weight: PART_WEIGHT / areaOf(part), least: EDGE_SHARE * PART_WEIGHT })),
    ...lines.map((part) => ({ part, weight: LINE_WEIGHT / areaOf(part), least: 0 })),
  ].filter(({ weight }) => Number.isFinite(weight));
  const partsAt = rowsOf(weighed, size.height);
  /** The cost of a place, or Infinity once it reaches `limit`. */
  const cost = ({ left, top }: Place, limit = Infinity) => {
    const box = { left, top, right: left + size.width, bottom: top + size.height };
    let zones = 0;
    for (const zone of keepClear) zones += overlap(box, zone);
    let sum = zones * ZONE_WEIGHT;
    if (dialog) sum += overlap(box, dialog) * SURFACE_WEIGHT;
    // The parts beside the stack's height are covered nowhere: they add nothing, and only the others are met.
    const row = partsAt(top);
    for (let at = 0; at < row.count; at++) {
      if (sum >= limit) return Infinity;
      const across = Math.min(box.right, row.right[at]) - Math.max(box.left, row.left[at]);
      if (across > 0) {
        const down = Math.min(box.bottom, row.bottom[at]) - Math.max(box.top, row.top[at]);
        sum += Math.max(across * down * row.weight[at], row.least[at]);
      }
    }
    return sum;
  };

  let best = inside(corners[0]);
  let bestCost = cost(best);
  // A page holds hundreds of parts: a place met before is not weighed again, a place is given up once it costs
  // more than the best, and one that covers nothing ends the search.
  const tried = new Map<number, Set<number>>();
  const weigh = (asked: Place) => {
    const place = inside(asked);
    const lefts = tried.get(place.top) ?? new Set<number>();
    if (lefts.has(place.left)) return;
    tried.set(place.top, lefts.add(place.left));
    const each = cost(place, bestCost);
    if (each < bestCost) [best, bestCost] = [place, each];
  };
  for (const place of [...corners, ...around, ...besideParts]) {
    if (bestCost === 0) return best;
    weigh(place);
  }
  for (const left of gapLefts) {
    for (const top of gapTops) {
      if (bestCost === 0) return best;
      weigh({ left, top });
    }
  }
  return best;
}

type Place = { left: number; top: number };

/**
 * How many of the cards, from the first, stand together where they cover nothing kept clear and no part, and
 * where; at least the first, wherever it covers least. `heights` are the cards' own, `gap` the room between two.
 */
export function toastsThatFit(
  width: number,
  heights: readonly number[],
  gap: number,
  around: Surroundings,
): { count: number; place: Place } {
  let place = { left: TOAST_MARGIN, top: TOAST_MARGIN };
  for (let count = heights.length; count >= 1; count--) {
    const size = {
      width,
      height: heights.slice(0, count).reduce((sum, each) => sum + each, gap * (count - 1)),
    };
    place = placeToasts(size, around);
    const box = { ...place, right: place.left + size.width, bottom: place.top + size.height };
    if ([...around.keepClear, ...around.parts].every((other) => overlap(box, other) === 0))
      return { count, place };
  }
  return { count: Math.min(1, heights.length), place };
}

interface Weighed {
  part: Box;
  /** Of each square pixel covered. */
  weight: number;
  /** The least that covering any of it costs. */
  least: number;
}

/** The parts that a stack may meet at a height, in their order, their edges and weights in columns. */
type Row = Record<"left" | "top" | "right" | "bottom" | "weight" | "least", Float64Array> & { count: number };

/** The parts by the heights at which a stack of that height is weighed, each height's found once. */
function rowsOf(weighed: readonly Weighed[], height: number): (top: number) => Row {
  const rows = new Map<number, Row>();
  return (top) => {
    const known = rows.get(top);
    if (known) return known;
    const met = weighed.filter(
      ({ part }) => Math.min(top + height, part.bottom) - Math.max(top, part.top) > 0,
    );
    const column = (of: (each: Weighed) => number) => Float64Array.from(met, of);
    const row: Row = {
      count: met.length,
      left: column(({ part }) => part.left),
      top: column(({ part }) => part.top),
      right: column(({ part }) => part.right),
      bottom: column(({ part }) => part.bottom),
      weight: column(({ weight }) => weight),
      least: column(({ least }) => least),
    };
    rows.set(top, row);
    return row;
  };
}
