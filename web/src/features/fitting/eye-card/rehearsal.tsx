import type { ReactElement } from "react";
import { flushSync } from "react-dom";
import { createRoot } from "react-dom/client";
import { cornea_from_points } from "@/domain/fluorescein";
import { convertTopography } from "@/domain/topography";
import { centredLensMap, InlineFluoCanvas, madeUpEye } from "@/views/fluorescein";
import { TopographyMap } from "@/views/topography";
import { PICTURE_SIZE } from "./TopographyBlock";

const MERIDIANS = 72;
const RINGS = 32;

/** The made-up eye of the rehearsal: its topography, its measures and its lens. */
export const madeUpCardEye = () => madeUpEye(MERIDIANS, RINGS);

/**
 * The pictures of an eye card, drawn off screen for a made-up eye, in steps. The first drawing of a map and of
 * a lens in fluorescein runs code that the engine has not compiled yet, at two to three times the cost of the
 * same drawing once that code has run: rehearsed while the wearer list is read, the first wearer's cards are
 * drawn at the lower cost. Each step is short enough to hold up no click. What they leave behind depends on the
 * pictures' size alone (where each pixel falls on a map and on a lens), and is what a card of that size works
 * out in the same way.
 */
export function eyePictureRehearsal(): (() => void)[] {
  const { points, measures, lens } = madeUpCardEye();
  const { bfsRadius: _, ...map } = convertTopography(points, "axial");
  const draw = (picture: ReactElement) => () => {
    const root = createRoot(document.createElement("div"));
    flushSync(() => root.render(picture));
    root.unmount();
  };
  // The simulation first: of a first opening's pictures, it gains the most for the least rehearsal, and the map,
  // whose first drawing is the longest step, comes last.
  return [
    () => cornea_from_points(points),
    // Worked out apart from its drawing, which then finds it among those of the points.
    () => centredLensMap(lens.parameters, lens.model, measures, points),
    draw(
      <InlineFluoCanvas
        params={lens.parameters}
        model={lens.model}
        eye={measures}
        topoPoints={points}
        size={PICTURE_SIZE}
      />,
    ),
    draw(<TopographyMap {...map} side="OD" size={PICTURE_SIZE} meridianNumber={MERIDIANS} />),
  ];
}
