import { useEffect } from "react";
import { backSurfaceOf, cornea_from_points, type SimulationSpec, simulate } from "@/domain/fluorescein";
import type { Side } from "@/domain/side";
import type { Points } from "@/domain/topography";
import type { EyeRecord } from "@/domain/visits";
import { lensOnEyeAhead, type Steps } from "@/views/fluorescein";
import { useViewport } from "../kit/useViewport";
import { hvidOf, lensOf } from "./eye-model";
import { fullCanvasSize, studioFrame } from "./layout";

/** Null for a file without one. */
type Topography = Points | null;

/** The topographies that the wearer's screen has read, by file and side: the last few. */
const read = new Map<string, Topography>();
const MOST_READ = 8;

const keyOf = (fileId: string, side: Side) => `${fileId} ${side}`;

/** The topography of this eye of the file as the screen below has just read it; undefined when it has not. */
export const readTopography = (fileId: string, side: Side): Topography | undefined =>
  read.get(keyOf(fileId, side));

/** What is left to do ahead, the first first; one step is taken at each idle moment of the page. */
const queue: Steps<void>[] = [];
let idle: number | undefined;

function takeStep() {
  idle = undefined;
  if (queue[0]?.next().done) queue.shift();
  if (queue.length > 0) idle = requestIdleCallback(takeStep);
}

function schedule(steps: Steps<void>): () => void {
  queue.push(steps);
  if (idle === undefined && typeof requestIdleCallback === "function") idle = requestIdleCallback(takeStep);
  return () => {
    const at = queue.indexOf(steps);
    if (at >= 0) queue.splice(at, 1);
  };
}

/** Drops what is left to do ahead: the studio that it was for is open, or will not be. */
export function stopAhead(): void {
  queue.length = 0;
  if (idle !== undefined) cancelIdleCallback(idle);
  idle = undefined;
}

/** What opening the studio of this lens on this eye would do first and at most cost, a step at a time. */
function* studioSteps(lens: SimulationSpec, eye: EyeRecord, points: Topography, width: number): Steps<void> {
  const measured = points && cornea_from_points(points);
  yield;
  // The centred lens on the measured cornea: this reads the cornea under the rings of the studio's grid.
  if (measured) simulate(lens, measured.sag);
  yield;
  const hvid = hvidOf(eye);
  const { diameter } = backSurfaceOf(lens);
  yield* lensOnEyeAhead(studioFrame(fullCanvasSize(width), diameter, hvid), diameter / 2, hvid);
}

/**
 * Keeps the topography that a screen has read of an eye of a file, and prepares at the page's idle moments
 * what opening the studio of that eye would cost: the measured cornea, its depth under the simulation's grid
 * and the eye's picture at the studio's size. The studio then shows its final picture at once.
 */
export function useStudioAhead(fileId: string, eye: EyeRecord, points: Topography | undefined): void {
  const { width } = useViewport();
  useEffect(() => {
    if (points === undefined) return;
    read.delete(keyOf(fileId, eye.side));
    read.set(keyOf(fileId, eye.side), points);
    if (read.size > MOST_READ) read.delete([...read.keys()][0]);
    const lens = lensOf(eye);
    return lens ? schedule(studioSteps(lens, eye, points, width)) : undefined;
  }, [fileId, eye, points, width]);
}
