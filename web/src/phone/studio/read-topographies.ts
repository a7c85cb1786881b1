import { useEffect } from "react";
import { boundedCache } from "@/domain/cache";
import type { Side } from "@/domain/side";
import type { Points } from "@/domain/topography";

/** Null for a file without one. */
type Topography = Points | null;

/** The topographies that the wearer's screen has read, by file and side: the last few. */
const read = boundedCache<string, Topography>({
  name: "phone: topographies read",
  most: 8,
  wearerData: true,
});

const keyOf = (fileId: string, side: Side) => `${fileId} ${side}`;

/** The topography of this eye of the file as the screen below has just read it; undefined when it has not. */
export const readTopography = (fileId: string, side: Side): Topography | undefined =>
  read.get(keyOf(fileId, side));

/**
 * Hands the studio the topography that a screen has read of an eye of a file, so that the studio opens on the
 * measured cornea at once, instead of drawing the keratometry's picture while it reads it again.
 */
export function useTopographyRead(fileId: string, side: Side, points: Topography | undefined): void {
  useEffect(() => {
    if (points === undefined) return;
    read.set(keyOf(fileId, side), points);
  }, [fileId, side, points]);
}
