import { KERATOMETRIC_INDEX } from "@/domain/keratometry";
import { parameterName } from "@/domain/lens";
import type { Points } from "@/domain/topography";

/** Millimetres between rings. */
const RING_STEP = 0.16;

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
function madeUpPoints(meridians: number, rings: number): Points {
  const { kFlat, kSteep, eccentricity } = EYE;
  const shape = 1 - eccentricity ** 2;
  const points: string[] = [];
  for (let m = 0; m < meridians; m++) {
    const t = (2 * Math.PI * m) / meridians;
    const apical = kFlat + (kSteep - kFlat) * Math.sin(t) ** 2;
    for (let r = 0; r < rings; r++) {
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

/**
 * A made-up eye, to rehearse the drawing of pictures before any real eye is at hand: its topography of
 * `meridians` by `rings`, its measures and its lens.
 */
export const madeUpEye = (meridians: number, rings: number) => ({
  points: madeUpPoints(meridians, rings),
  measures: EYE,
  lens: LENS,
});
