import { type ComponentProps, useLayoutEffect, useRef } from "react";
import type { TltMap } from "@/domain/fluorescein";
import { type Context, pixelRatio, prepareCanvas } from "./canvas";
import { drawingWidth, useEyePictures } from "./eye-backdrop";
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
  const pictures = useEyePictures(drawingWidth(hvid * scale * pixelRatio()));

  useLayoutEffect(() => {
    const context = canvas.current && prepareCanvas(canvas.current, size, size);
    if (!context) return;
    paintLensOnEye(context, { size, scale }, map, hvid, pictures, vignette);
    overlay?.(context, { size, scale });
    if (guides) paintGuides(context, { size, scale }, map);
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
