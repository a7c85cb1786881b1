// Makes the demonstration's topographies, in the order given, and hands each over as soon as it is made, as
// columns of numbers that change threads without being copied, with the thumbnails and the change that its job
// asks for.
import { commonCurvatureRange, curvatureRange, type Points, topographyDifference } from "@/domain/topography";
import { differenceToColumns } from "../topography/difference";
import { paintThumbnail } from "../topography/thumbnail";
import {
  type DemoJob,
  demoPoints,
  type MadeTopography,
  type PaintedThumbnail,
  rememberDemoGrid,
  toColumns,
} from "./demo-topography";

const scope = self as unknown as {
  onmessage: ((event: MessageEvent<readonly DemoJob[]>) => void) | null;
  postMessage(made: MadeTopography, transfer: Transferable[]): void;
};

scope.onmessage = ({ data: jobs }) => {
  const made = new Map<string, Points>();
  for (const { seed, cornea, effect, thumbnails = [], changeTo } of jobs) {
    const points = demoPoints(seed, cornea, effect);
    // On the grid that the page's thread hands the maps.
    if (thumbnails.length > 0 || changeTo) rememberDemoGrid(points);
    made.set(seed, points);
    const painted = thumbnails.map(({ at, rangeWith }): PaintedThumbnail => {
      const other = rangeWith && made.get(rangeWith);
      const shared =
        other && rangeWith ? { seed: rangeWith, range: commonCurvatureRange([points, other]) } : undefined;
      const range = shared?.range ?? curvatureRange(points);
      return { at, range, shared, colours: paintThumbnail(points, at, range) };
    });
    const later = changeTo && made.get(changeTo);
    const difference = later ? topographyDifference(points, later) : null;
    const change =
      later && changeTo
        ? { to: changeTo, difference: difference && differenceToColumns(difference) }
        : undefined;
    const columns = toColumns(points);
    scope.postMessage({ seed, columns, thumbnails: painted, change }, [
      ...Object.values(columns).map(({ buffer }) => buffer),
      ...painted.map(({ colours }) => colours.buffer),
      ...Object.values(change?.difference?.columns ?? {}).map(({ buffer }) => buffer),
    ]);
  }
};
