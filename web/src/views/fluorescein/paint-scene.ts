import type { TltMap } from "@/domain/fluorescein";
import { type Context, stroke, strokeCircle } from "./canvas";
import { DARKNESS, type EyePictures, eyeLayers } from "./eye-backdrop";
import { paintTearLayer } from "./tear-layer-raster";
import { shadeFor } from "./vignette";

/** A square centred on the cornea. */
export interface Frame {
  /** In CSS pixels. */
  size: number;
  /** CSS pixels in a millimetre. */
  scale: number;
}

/** Where a point of the eye, in mm with y up, falls in the frame. */
export const toCanvas = ({ size, scale }: Frame, x: number, y: number): [x: number, y: number] => [
  size / 2 + x * scale,
  size / 2 - y * scale,
];

export const white = (alpha: number): string => `rgba(255, 255, 255, ${alpha})`;

const lensCentre = (frame: Frame, { offset }: TltMap) => toCanvas(frame, offset.dx, offset.dy);

/** The lens on the eye, between its lids; `shaded`, darkened towards the corners over both. */
export function paintLensOnEye(
  context: Context,
  frame: Frame,
  map: TltMap,
  hvid: number,
  pictures: EyePictures | null,
  shaded = false,
): void {
  const { size, scale } = frame;
  const pixels = context.canvas.width;
  const shade = shaded ? shadeFor(pixels) : null;
  const { eye, lids } = pictures ? eyeLayers(pictures, pixels, (hvid * scale * pixels) / size, shade) : {};
  const [x, y] = lensCentre(frame, map);
  context.fillStyle = DARKNESS;
  if (eye) context.drawImage(eye, 0, 0, size, size);
  else context.fillRect(0, 0, size, size);
  paintTearLayer(context, map, { x, y, scale, halo: true });
  if (lids) context.drawImage(lids, 0, 0, size, size);
  // Without lids, the shade goes straight over the picture.
  else if (shade) context.drawImage(shade, 0, 0, size, size);
}

function strokeZones(context: Context, frame: Frame, map: TltMap, width: number): void {
  const [x, y] = lensCentre(frame, map);
  for (const diameter of map.lens.zoneDiameters) {
    strokeCircle(context, { colour: white(0.28), width }, x, y, (diameter / 2) * frame.scale);
  }
}

/** The lens's zones and edge, and a cross on the corneal centre. */
export function paintGuides(context: Context, frame: Frame, map: TltMap): void {
  strokeZones(context, frame, map, 0.8);
  strokeCircle(
    context,
    { colour: white(0.85), width: 1.6 },
    ...lensCentre(frame, map),
    map.rMax * frame.scale,
  );
  const centre = frame.size / 2;
  stroke(context, { colour: white(0.55), width: 1 }, () => {
    context.moveTo(centre - 5, centre);
    context.lineTo(centre + 5, centre);
    context.moveTo(centre, centre - 5);
    context.lineTo(centre, centre + 5);
  });
}

/** A centred lens alone, on a transparent ground. */
export function paintLensAlone(context: Context, size: number, map: TltMap): void {
  const centre = size / 2;
  const radius = 0.9 * centre;
  const scale = radius / map.rMax;
  paintTearLayer(context, map, { x: centre, y: centre, scale, halo: false });
  strokeZones(context, { size, scale }, map, 0.7);
  strokeCircle(context, { colour: "rgba(30, 40, 55, 0.45)", width: 1.2 }, centre, centre, radius);
}
