import { CENTRED, cornea_from_points, simulate, type TltMap } from "@/domain/fluorescein";
import type { EyeRecord } from "@/domain/visits";
import { type EyePictures, eyePicturesOf, madeUpEye, paintFluo } from "@/views/fluorescein";
import type { Step } from "../kit/ahead";
import { thumbnailOf } from "../topography/thumbnail";
import { lensCardMiniature, topographyThumbSize } from "../wearers/EyeCards";
import { hvidOf } from "./eye-model";
import { miniatureMap, miniaturePictures, paintMiniatureAhead } from "./FluoMiniature";
import { studioFrame } from "./StudioCanvas";
import { studioPictureSize } from "./StudioScreen";

/** Enough to go through every step of a measured cornea, and few enough to be quick. */
const MERIDIANS = 32;
const RINGS = 16;

/** The made-up eye, as a file of the phone holds it. */
function madeUpRecord() {
  const { points, measures, lens } = madeUpEye(MERIDIANS, RINGS);
  const eye: EyeRecord = { side: "OD", ...measures, lens: { type: "lens:type:orthok", ...lens } };
  return { points, eye };
}

/**
 * The pictures that a wearer's screen and the fluorescein studio draw first, drawn off screen for a made-up
 * eye, a step at a time: its lens card, its topography's thumbnail, its measured cornea, the map of its lens
 * on it and its studio picture. The first drawing of each runs code that the engine has not compiled yet, at
 * two to three times the cost of the same drawing once that code has run. What the steps leave behind, beyond
 * the made-up eye's own pictures, depends on the screen alone (the eye's pictures decoded for the studio's size,
 * the shade over the studio's picture), and is what the studio would make first in the same way.
 */
export function pictureRehearsal(viewportWidth: number): Step[] {
  const { points, eye } = madeUpRecord();
  const card = lensCardMiniature(eye, viewportWidth);
  if (!card) return [];
  const { lens } = card;
  const hvid = hvidOf(eye);
  const frame = studioFrame(studioPictureSize(viewportWidth), lens.p.diameter, hvid);
  let cardPictures: EyePictures | null = null;
  let studioPictures: EyePictures | null = null;
  let map: TltMap | null = null;
  return [
    () => miniatureMap(lens, eye),
    async () => {
      cardPictures = await miniaturePictures(card);
    },
    () => paintMiniatureAhead(card, cardPictures),
    () =>
      thumbnailOf(points, { size: topographyThumbSize(viewportWidth), pixelRatio: window.devicePixelRatio }),
    () => cornea_from_points(points),
    () => {
      const cornea = cornea_from_points(points);
      if (cornea) map = simulate(lens, cornea.sag, CENTRED, "draft");
    },
    async () => {
      studioPictures = await eyePicturesOf(frame, hvid);
    },
    () =>
      map &&
      paintFluo(document.createElement("canvas"), { map, frame, hvid, vignette: true }, studioPictures),
  ];
}
