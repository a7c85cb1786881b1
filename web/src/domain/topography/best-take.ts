import { SIDES, type Side } from "@/domain/side";
import { type Exam, type ExamPick, examWarnings, newestFirst } from "./exams";
import { curvatureOf, type Points, radiusOf, TURN, thetaOf, wrapAngle } from "./points";

const SECTORS = 16;
const RINGS = 4;
const RING_WIDTH = 0.5;

/** The share of the central 4 mm that was measured, by area: a blink or a dry spot leaves cells without a point. */
export function measuredShare(points: Points): number {
  const cells = new Set<number>();
  for (const point of points) {
    const ring = Math.max(0, Math.ceil((radiusOf(point) ?? Number.POSITIVE_INFINITY) / RING_WIDTH) - 1);
    if (ring >= RINGS || (curvatureOf(point) ?? 0) <= 0) continue;
    cells.add(ring * SECTORS + (Math.round((wrapAngle(thetaOf(point) ?? 0) / TURN) * SECTORS) % SECTORS));
  }
  const area = [...cells].reduce((total, cell) => total + 2 * Math.floor(cell / SECTORS) + 1, 0);
  return area / (SECTORS * RINGS * RINGS);
}

/** What makes a take better, the weightiest first. Higher wins. */
const MERITS: readonly ((exam: Exam) => number | boolean)[] = [
  ({ group }) => group.is_complete,
  ({ state }) => state.status !== "failed",
  (exam) => examWarnings(exam).length === 0,
  ({ state }) => (state.status === "ready" ? Math.round(state.measuredShare / 0.05) : 0),
  ({ state: { preview } }) => Boolean(preview?.kFlat && preview.kSteep),
];

function bestFirst(a: Exam, b: Exam): number {
  for (const merit of MERITS) {
    const lead = Number(merit(b)) - Number(merit(a));
    if (lead !== 0) return lead;
  }
  return newestFirst(a, b);
}

/** One eye's takes, or those of unknown eye, the best first. */
export const takesOf = (exams: readonly Exam[], eye: Side | null): Exam[] =>
  exams.filter((exam) => exam.eye === eye).sort(bestFirst);

/** The best take of each eye of a session, right eye first. */
export const bestTakes = ({ exams }: { exams: readonly Exam[] }): ExamPick[] =>
  SIDES.flatMap((eye) =>
    takesOf(exams, eye)
      .slice(0, 1)
      .map(({ group }) => ({ group, eye })),
  );

export const isPicked = (picks: readonly ExamPick[], { id }: { id: string }, eye?: Side): boolean =>
  picks.some((pick) => pick.group.id === id && (eye === undefined || pick.eye === eye));

/** Drops the pick when it is there. Otherwise adds it: an eye has one exam, and an exam one eye. */
export function togglePick(picks: readonly ExamPick[], pick: ExamPick): ExamPick[] {
  const others = picks.filter(({ group, eye }) => eye !== pick.eye && group.id !== pick.group.id);
  const next = isPicked(picks, pick.group, pick.eye) ? others : [...others, pick];
  return SIDES.flatMap((side) => next.filter(({ eye }) => eye === side));
}
