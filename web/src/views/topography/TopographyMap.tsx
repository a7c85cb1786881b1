import { type PointerEvent, useLayoutEffect, useMemo, useRef, useState } from "react";
import { formatNumber, toDegrees } from "@/domain/numbers";
import type { Side } from "@/domain/side";
import { joinPresent } from "@/domain/text";
import {
  curvatureRange,
  type Disc,
  differenceRange,
  elevationRange,
  gridCoverage,
  interpolateAt,
  type MapScale,
  MIN_MAP_EXTENT,
  MIN_MERIDIANS,
  oncePerList,
  type Points,
  type PolarGrid,
  type Position,
  paletteFor,
  polarGrid,
  type Range,
  wrapAngle,
} from "@/domain/topography";
import { ColourBar } from "./ColourBar";
import { type MapMarks, paintMap } from "./paint-map";
import styles from "./TopographyMap.module.css";

export interface TopographyMapProps {
  points: Points;
  side?: Side | null;
  /** Side of the canvas in CSS pixels. The full variant adds its colour bar below. */
  size?: number;
  variant?: "full" | "thumb";
  scale?: MapScale;
  unit?: string;
  /** What the low and the high end of the colour bar mean. */
  legend?: readonly [string, string];
  /** Computed from the points when not given. */
  range?: Range | null;
  /** Accepted so that a whole topography can be spread into the props; the points carry their radii. */
  ringNumber?: number | null;
  meridianNumber?: number | null;
  zone?: Disc | null;
  marks?: MapMarks | null;
  /** Canvas pixels to a CSS pixel, for a picture that is not meant for this screen. */
  pixelRatio?: number;
}

const SCALES: Record<MapScale, { name: string; rangeOf: (points: Points) => Range }> = {
  curvature: { name: "Topographie", rangeOf: oncePerList(curvatureRange) },
  elevation: { name: "Carte d'élévation", rangeOf: oncePerList(elevationRange) },
  difference: { name: "Carte différentielle", rangeOf: differenceRange },
};

const gridsOf = oncePerList(() => new Map<string, PolarGrid>());

/** The same grid for the same list: a map that is shown again is not worked out again. */
function gridOf(points: Points, signed: boolean, meridianNumber?: number | null): PolarGrid {
  const [grids, key] = [gridsOf(points), `${signed} ${meridianNumber}`];
  const grid = grids.get(key) ?? polarGrid(points, { signed, meridianNumber });
  grids.set(key, grid);
  return grid;
}

/** Room around a full map for T and N, pixels. */
const MARGIN = 16;

/** A topography or a difference as a round colour map. Its one canvas is drawn as soon as it is mounted. */
export function TopographyMap({
  points,
  side,
  size = 320,
  variant = "full",
  scale = "curvature",
  unit = "D",
  legend = ["aplatissement", "cambrure"],
  range,
  meridianNumber,
  zone,
  marks,
  pixelRatio,
}: TopographyMapProps) {
  const full = variant === "full";
  const canvas = useRef<HTMLCanvasElement>(null);
  const [pointer, setPointer] = useState<Position | null>(null);

  const grid = gridOf(points, scale !== "curvature", meridianNumber);
  const [low, high] = useMemo(() => range ?? SCALES[scale].rangeOf(points), [range, scale, points]);
  const frame = useMemo(
    () => ({
      side: size,
      radius: size / 2 - (full ? MARGIN : 1),
      extent: Math.max(MIN_MAP_EXTENT, gridCoverage(grid)),
    }),
    [size, full, grid],
  );

  useLayoutEffect(() => {
    if (!canvas.current) return;
    const palette = paletteFor(scale, [low, high]);
    const centred = scale === "difference";
    paintMap(canvas.current, {
      grid,
      palette,
      frame,
      graduated: full,
      centred,
      side,
      zone,
      marks,
      pixelRatio,
    });
  }, [grid, scale, low, high, frame, full, side, zone, marks, pixelRatio]);

  const picture = { role: "img", "aria-label": joinPresent([SCALES[scale].name, side], " ") };
  if (!full)
    return (
      <canvas ref={canvas} {...picture} className={styles.canvas} style={{ width: size, height: size }} />
    );

  function follow(event: PointerEvent<HTMLCanvasElement>) {
    // The box, not `size`, so that a map shown zoomed still reads true.
    const box = event.currentTarget.getBoundingClientRect();
    const toMm = (share: number) => ((share - 0.5) * size * frame.extent) / frame.radius;
    setPointer({
      x: toMm((event.clientX - box.left) / box.width),
      y: -toMm((event.clientY - box.top) / box.height),
    });
  }

  const value = pointer && interpolateAt(grid, pointer);
  const empty = grid.length < MIN_MERIDIANS;
  return (
    <div className={styles.map} style={{ width: size }}>
      <canvas
        ref={canvas}
        {...picture}
        className={styles.canvas}
        style={{ width: size, height: size }}
        onPointerDown={follow}
        onPointerMove={follow}
        onPointerLeave={(event) => event.pointerType !== "touch" && setPointer(null)}
      />
      {pointer && value !== null && (
        <output className={styles.reading}>
          <b>
            {formatNumber(value, scale === "elevation" ? 0 : 2, { signed: scale !== "curvature" })} {unit}
          </b>
          {placeText(pointer)}
        </output>
      )}
      {empty && (
        <p className={styles.empty} style={{ top: size / 2 }}>
          {scale === "elevation" ? "Élévation non mesurée" : "Courbure non mesurée"}
        </p>
      )}
      <div className={styles.bar} style={{ visibility: empty ? "hidden" : undefined }}>
        <ColourBar scale={scale} range={[low, high]} unit={unit} legend={legend} />
      </div>
    </div>
  );
}

function placeText({ x, y }: Position): string {
  const degrees = Math.round(toDegrees(wrapAngle(Math.atan2(y, x)))) % 360;
  return `${formatNumber(Math.hypot(x, y), 1)} mm · ${degrees}°`;
}
