import { type PointerEvent, useCallback, type WheelEvent } from "react";
import { tearLayerAt, viewRadiusFor } from "@/domain/fluorescein";
import { clamp, formatNumber } from "@/domain/numbers";
import { type Context, FluoCanvas, type Frame, toCanvas, useLensDrag } from "@/views/fluorescein";
import { type PinchStep, placeOf, usePinch, wheelStep } from "../kit/gestures";
import { type Comparison, type PhotoTransform, paintAlignGuide, paintComparison } from "./paint-comparison";
import type { Fit } from "./useFit";
import { useLensTouch } from "./useLensTouch";

const SMALLEST_PHOTO_SCALE = 0.02;

interface StudioCanvasProps {
  fit: Fit;
  hvid: number;
  size: number;
  /** Null for the simulation alone. */
  comparison: Comparison | null;
  alignGuide: boolean;
  onMovePhoto: (move: (former: PhotoTransform) => PhotoTransform) => void;
  onSplit: (split: number) => void;
}

/** The frame of the studio's picture of `size` CSS pixels, for a lens of this diameter and an iris of `hvid`. */
export const studioFrame = (size: number, lensDiameter: number, hvid: number): Frame => ({
  size,
  scale: size / 2 / viewRadiusFor(lensDiameter, hvid),
});

/** The studio's picture. What a finger does on it follows from what it shows. */
export function StudioCanvas({
  fit,
  hvid,
  size,
  comparison,
  alignGuide,
  onMovePhoto,
  onSplit,
}: StudioCanvasProps) {
  const { map } = fit;
  const frame = studioFrame(size, map.lens.diameter, hvid);
  const { probe, handlers: lensTouch } = useLensTouch(frame, fit);
  const { onKeyDown } = useLensDrag(frame, map, fit.moveTo).handlers;

  const movePhoto = ({ from, to, scale, turn }: PinchStep) =>
    onMovePhoto((former) => ({
      x: former.x + (to.x - from.x) / size,
      y: former.y + (to.y - from.y) / size,
      scale: Math.max(SMALLEST_PHOTO_SCALE, former.scale * scale),
      rotation: former.rotation + turn,
    }));
  const photoTouch = usePinch(movePhoto);

  function moveSplit(event: PointerEvent) {
    if (event.buttons > 0) onSplit(clamp(placeOf(event).x / size, 0, 1));
  }

  const handlers = {
    simulation: fit.blinking ? {} : { ...lensTouch, onKeyDown, tabIndex: 0 },
    photo: { ...photoTouch, onWheel: (event: WheelEvent) => movePhoto(wheelStep(event)) },
    split: { onPointerDown: moveSplit, onPointerMove: moveSplit },
    fade: {},
  }[comparison?.mode ?? "simulation"];

  const { rMax } = map;
  const overlay = useCallback(
    (context: Context, drawn: Frame) => {
      if (comparison) paintComparison(context, drawn.size, comparison);
      if (alignGuide) paintAlignGuide(context, drawn.size, rMax * drawn.scale);
    },
    [comparison, alignGuide, rMax],
  );

  const thickness = probe ? tearLayerAt(map, probe.x, probe.y) : Number.NaN;
  const [left, top] = toCanvas(frame, probe?.x ?? 0, probe?.y ?? 0);
  return (
    // A finger that moves the photo or the bar from the screen's edge is not swiping back.
    <div className="m-stage" onPointerDown={(event) => comparison && event.stopPropagation()}>
      <FluoCanvas
        {...handlers}
        map={map}
        frame={frame}
        hvid={hvid}
        guides={comparison?.mode !== "photo"}
        vignette
        overlay={overlay}
      />
      {!comparison && fit.optimised && <span className="m-badge">Optimisée</span>}
      {Number.isFinite(thickness) && (
        <output className="m-probe" style={{ left, top }}>
          {formatNumber(thickness, 0)} µm
        </output>
      )}
    </div>
  );
}
