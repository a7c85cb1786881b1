import type { ReactElement } from "react";
import { flushSync } from "react-dom";
import { createRoot } from "react-dom/client";
import { cornea_from_points } from "@/domain/fluorescein";
import { parameterName } from "@/domain/lens";
import { convertTopography, type Points } from "@/domain/topography";
import { centredLensMap, InlineFluoCanvas } from "@/views/fluorescein";
import { TopographyMap } from "@/views/topography";
import { PICTURE_SIZE } from "./TopographyBlock";

const MERIDIANS = 72;
const RINGS = 32;
/** Millimetres between rings. */
const RING_STEP = 0.16;
const KERATOMETRIC_INDEX = 337.5;

/** A toric cornea, flat along 0°, and an ortho-K lens fitted on it. */
const EYE = { kFlat: 7.8, kSteep: 7.6, keratometryAxis: 0, eccentricity: 0.5, steepEccentricity: 0.5 };
const LENS = {
  model: "vmxm",
  parameters: Object.entries({ kParameter: 7.75, pParameter: 7.8, mParameter: 3.25 }).map(([key, value]) => ({
    name: parameterName(key),
    value,
  })),
};

/**
 * The measured points of `EYE`, ring after ring along each meridian, to the digits that instruments give.
 * Parsed from JSON text, as the core's replies are, so that the engine meets points made as real ones are.
 */
function madeUpPoints(): Points {
  const { kFlat, kSteep, eccentricity } = EYE;
  const shape = 1 - eccentricity ** 2;
  const points: string[] = [];
  for (let m = 0; m < MERIDIANS; m++) {
    const t = (2 * Math.PI * m) / MERIDIANS;
    const apical = kFlat + (kSteep - kFlat) * Math.sin(t) ** 2;
    for (let r = 0; r < RINGS; r++) {
      const a = (r + 1) * RING_STEP;
      const c = KERATOMETRIC_INDEX / Math.hypot(apical, eccentricity * a);
      const e = (a * a) / (apical + Math.sqrt(apical ** 2 - shape * a * a));
      points.push(
        `{"a":${a.toFixed(3)},"c":${c.toFixed(3)},"e":${e.toFixed(6)},"m":${m},"r":${r},"t":${t.toFixed(5)}}`,
      );
    }
  }
  return JSON.parse(`[${points.join(",")}]`);
}

/** The made-up eye of the rehearsal: its topography, its measures and its lens. */
export const madeUpEye = () => ({ points: madeUpPoints(), measures: EYE, lens: LENS });

/**
 * The pictures of an eye card, drawn off screen for a made-up eye, in steps. The first drawing of a map and of
 * a lens in fluorescein runs code that the engine has not compiled yet, at two to three times the cost of the
 * same drawing once that code has run: rehearsed while the wearer list is read, the first wearer's cards are
 * drawn at the lower cost. Each step is short enough to hold up no click. What they leave behind depends on the
 * pictures' size alone (where each pixel falls on a map and on a lens), and is what a card of that size works
 * out in the same way.
 */
export function eyePictureRehearsal(): (() => void)[] {
  const { points, measures, lens } = madeUpEye();
  const { bfsRadius: _, ...map } = convertTopography(points, "axial");
  const draw = (picture: ReactElement) => () => {
    const root = createRoot(document.createElement("div"));
    flushSync(() => root.render(picture));
    root.unmount();
  };
  return [
    draw(<TopographyMap {...map} side="OD" size={PICTURE_SIZE} meridianNumber={MERIDIANS} />),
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
  ];
}
