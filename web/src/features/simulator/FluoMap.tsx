import { type PointerEvent, useCallback, useState } from "react";
import {
  type MeasuredCornea,
  type Offset,
  type TltMap,
  tearLayerAt,
  viewRadiusFor,
} from "@/domain/fluorescein";
import { formatNumber, toRadians } from "@/domain/numbers";
import { SIDE_LABELS, type Side } from "@/domain/side";
import { fromPolar, type Position, TURN } from "@/domain/topography";
import {
  type Context,
  eyePointOf,
  FluoCanvas,
  type Frame,
  stroke,
  strokeCircle,
  toCanvas,
  useLensDrag,
  white,
} from "@/views/fluorescein";
import styles from "./FluoMap.module.css";

const SIZE = 440;
const FIELD_RADIUS = 214;

interface FluoMapProps {
  map: TltMap;
  side: Side;
  hvid: number;
  caption?: string;
  /** The measured cornea when the map rests on it, else the flat K axis is drawn. */
  measured: MeasuredCornea | null;
  axisFlat: number;
  /** Absent while the lens cannot be moved. */
  onMove?: (offset: Offset) => void;
}

function paintMeasuredZone(context: Context, frame: Frame, { minCoverage, apex }: MeasuredCornea) {
  const pen = { colour: white(0.45), width: 1, dash: [3, 5] };
  strokeCircle(context, pen, ...toCanvas(frame, 0, 0), minCoverage * frame.scale);
  if (!apex) return;
  context.fillStyle = "rgba(255, 120, 60, 0.95)";
  context.beginPath();
  context.arc(...toCanvas(frame, apex.x, apex.y), 3.5, 0, TURN);
  context.fill();
}

function paintFlatAxis(context: Context, frame: Frame, axisFlat: number) {
  const { x, y } = fromPolar(toRadians(axisFlat), FIELD_RADIUS / frame.scale);
  stroke(context, { colour: white(0.35), width: 1, dash: [4, 4] }, () => {
    context.moveTo(...toCanvas(frame, -x, -y));
    context.lineTo(...toCanvas(frame, x, y));
  });
}

/** Beside the pointer, in a picture that may be shown smaller than it is drawn. */
function tooltipPlace(frame: Frame, { x, y }: Position) {
  const [left, top] = toCanvas(frame, x, y).map((pixels) => (100 * pixels) / SIZE);
  return { left: `min(${left}% + 12px, 100% - 90px)`, top: `min(${top}% + 12px, 100% - 40px)` };
}

/** The lens on the eye: it can be dragged, and tells the thickness under the pointer. */
export function FluoMap({ map, side, hvid, caption, measured, axisFlat, onMove }: FluoMapProps) {
  const frame = { size: SIZE, scale: FIELD_RADIUS / viewRadiusFor(map.lens.diameter, hvid) };
  const { dragging, handlers } = useLensDrag(frame, map, onMove);
  const [pointer, setPointer] = useState<Position | null>(null);
  const overlay = useCallback(
    (context: Context, drawn: Frame) =>
      measured ? paintMeasuredZone(context, drawn, measured) : paintFlatAxis(context, drawn, axisFlat),
    [measured, axisFlat],
  );

  function follow(event: PointerEvent) {
    handlers.onPointerMove(event);
    setPointer(eyePointOf(event, frame));
  }

  const thickness = pointer ? tearLayerAt(map, pointer.x, pointer.y) : Number.NaN;
  const overLens = Number.isFinite(thickness);
  const idleCursor = overLens && onMove ? "grab" : "default";
  return (
    <figure className={styles.map}>
      <FluoCanvas
        {...handlers}
        map={map}
        frame={frame}
        hvid={hvid}
        overlay={overlay}
        tabIndex={0}
        className={styles.canvas}
        style={{ width: "100%", height: "auto", cursor: dragging ? "grabbing" : idleCursor }}
        onPointerMove={follow}
        onPointerLeave={() => setPointer(null)}
      />
      <span className={styles.eye} data-side={side}>
        {SIDE_LABELS[side]}
      </span>
      {pointer && overLens && !dragging && (
        <span role="tooltip" className={styles.tooltip} style={tooltipPlace(frame, pointer)}>
          {formatNumber(thickness, 0)} µm
        </span>
      )}
      {caption && <figcaption className={styles.caption}>{caption}</figcaption>}
    </figure>
  );
}
