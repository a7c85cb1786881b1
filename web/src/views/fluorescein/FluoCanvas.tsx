import { type ComponentProps, useLayoutEffect, useRef } from "react";
import type { TltMap } from "@/domain/fluorescein";
import { type Context, pixelRatio, prepareCanvas } from "./canvas";
import { drawingWidth, type EyePictures, eyePictures, useEyePictures } from "./eye-backdrop";
import { type Frame, paintGuides, paintLensOnEye } from "./paint-scene";

interface FluoCanvasProps extends Omit<ComponentProps<"canvas">, "ref"> {
  map: TltMap;
  frame: Frame;
  /** Visible iris diameter, in mm. */
  hvid: number;
  /** Circles the zones and the edge of the lens. */
  guides?: boolean;
  /** Darkens the picture towards its corners, under the overlay. */
  vignette?: boolean;
  /** Paints over the eye and under the guides, in CSS pixels. A new function repaints the canvas. */
  overlay?: (context: Context, frame: Frame) => void;
}

type Painted = Pick<FluoCanvasProps, "map" | "frame" | "hvid" | "guides" | "vignette" | "overlay">;

/**
 * Paints what `FluoCanvas` shows into `canvas`, given the eye's pictures once loaded. Painted ahead into a
 * canvas of no page, it leaves at hand what painting the same picture on a screen would make first.
 */
export function paintFluo(
  canvas: HTMLCanvasElement,
  { map, frame, hvid, guides = true, vignette = false, overlay }: Painted,
  pictures: EyePictures | null,
): void {
  const context = prepareCanvas(canvas, frame.size, frame.size);
  if (!context) return;
  paintLensOnEye(context, frame, map, hvid, pictures, vignette);
  overlay?.(context, frame);
  if (guides) paintGuides(context, frame, map);
}

/** Pixels across the eye's drawing in a frame, with an iris of `hvid` mm. */
const eyeWidth = ({ scale }: Frame, hvid: number) => drawingWidth(hvid * scale * pixelRatio());

/** The eye's pictures as a canvas of this frame and iris draws them. */
export const eyePicturesOf = (frame: Frame, hvid: number): Promise<EyePictures | null> =>
  eyePictures(eyeWidth(frame, hvid));

/** A lens on an eye, as the slit lamp's blue light shows it. */
export function FluoCanvas({
  map,
  frame,
  hvid,
  guides = true,
  vignette = false,
  overlay,
  style,
  ...rest
}: FluoCanvasProps) {
  const canvas = useRef<HTMLCanvasElement>(null);
  const { size, scale } = frame;
  const pictures = useEyePictures(eyeWidth(frame, hvid));

  useLayoutEffect(() => {
    if (canvas.current)
      paintFluo(canvas.current, { map, frame: { size, scale }, hvid, guides, vignette, overlay }, pictures);
  }, [map, size, scale, hvid, pictures, guides, vignette, overlay]);

  return (
    <canvas
      ref={canvas}
      role="img"
      aria-label="Image fluo simulée"
      style={{ width: size, height: size, ...style }}
      {...rest}
    />
  );
}
