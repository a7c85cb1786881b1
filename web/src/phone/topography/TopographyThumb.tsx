import "./topography.css";
import { useLayoutEffect, useRef } from "react";
import type { Side } from "@/domain/side";
import { joinPresent } from "@/domain/text";
import type { Points, Range } from "@/domain/topography";
import { thumbnailOf, thumbnailPixels } from "./thumbnail";

interface ThumbProps {
  points: Points;
  side?: Side;
  /** In CSS pixels. */
  size: number;
  /** The points' own when not given. */
  range?: Range | null;
}

/** A curvature map, small and bare, as the map view draws its thumbnail, from pixels painted once. */
export function TopographyThumb({ points, side, size, range }: ThumbProps) {
  const canvas = useRef<HTMLCanvasElement>(null);

  useLayoutEffect(() => {
    const target = canvas.current;
    if (!target) return;
    const at = { size, pixelRatio: window.devicePixelRatio };
    const pixels = thumbnailPixels(at);
    target.width = pixels;
    target.height = pixels;
    // Kept in main memory, where its pixels are put, as the map view keeps its canvas.
    const context = target.getContext("2d", { willReadFrequently: true });
    if (context)
      context.putImageData(new ImageData(thumbnailOf(points, at, range ?? undefined), pixels), 0, 0);
  }, [points, size, range]);

  return (
    <canvas
      ref={canvas}
      role="img"
      aria-label={joinPresent(["Topographie", side], " ")}
      className="m-map-thumb"
      style={{ width: size, height: size }}
    />
  );
}
