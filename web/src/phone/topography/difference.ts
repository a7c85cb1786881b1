import {
  type Points,
  rememberGrid,
  type TopographyDifference,
  topographyDifference,
} from "@/domain/topography";

type Difference = TopographyDifference | null;

/** Each difference, or what makes it of what was worked out elsewhere, when it is first asked for. */
const differences = new WeakMap<Points, WeakMap<Points, Difference | (() => Difference)>>();

/** `topographyDifference` of two maps, in this order, worked out once, here or where the maps were made. */
export function differenceOf(initial: Points, control: Points): Difference {
  const known = differences.get(initial)?.get(control);
  if (known !== undefined && typeof known !== "function") return known;
  const difference = known ? known() : topographyDifference(initial, control);
  rememberDifference(initial, control, difference);
  return difference;
}

/** Makes, of what was handed over, the difference of these two maps if it was, without working one out. */
export function unpackDifference(initial: Points, control: Points): void {
  if (typeof differences.get(initial)?.get(control) === "function") differenceOf(initial, control);
}

/** Hands over what `differenceOf` gives of these two maps, worked out elsewhere, or what makes it. */
export function rememberDifference(
  initial: Points,
  control: Points,
  difference: Difference | (() => Difference),
) {
  const known = differences.get(initial) ?? new WeakMap<Points, Difference | (() => Difference)>();
  known.set(control, difference);
  differences.set(initial, known);
}

type Member = "a" | "c" | "m" | "r" | "t";

/** A difference whose points are columns of numbers, which change threads without being copied. */
export type DifferenceColumns = Omit<TopographyDifference, "points"> & {
  columns: Record<Member, Float64Array<ArrayBuffer>>;
};

const MEMBERS: readonly Member[] = ["a", "c", "m", "r", "t"];

export function differenceToColumns({ points, ...rest }: TopographyDifference): DifferenceColumns {
  const column = (member: Member) => Float64Array.from(points, (point) => point[member] ?? Number.NaN);
  return {
    ...rest,
    columns: Object.fromEntries(MEMBERS.map((member) => [member, column(member)])),
  } as DifferenceColumns;
}

/**
 * The difference of `differenceToColumns` again, its points on the grid that `topographyDifference` leaves
 * for the map and the analysis of a difference: their meridians in order, each outwards.
 */
export function differenceFromColumns({ columns, ...rest }: DifferenceColumns): TopographyDifference {
  const { a, c, m, r, t } = columns;
  const points = Array.from(a, (_, i) => ({ a: a[i], c: c[i], m: m[i], r: r[i], t: t[i] }));
  const meridians: (typeof points)[] = [];
  for (const point of points) {
    const last = meridians.at(-1);
    if (last?.[0].m === point.m) last.push(point);
    else meridians.push([point]);
  }
  rememberGrid(points, { signed: true }, meridians);
  return { ...rest, points };
}
