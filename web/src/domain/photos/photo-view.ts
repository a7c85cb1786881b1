import { clamp } from "../numbers";

/** A photo is moved by the offsets, in pixels, then scaled by `s` about the centre of its frame. */
export interface Zoom {
  s: number;
  x: number;
  y: number;
}

interface Frame {
  width: number;
  height: number;
}

export const NO_ZOOM: Zoom = { s: 1, x: 0, y: 0 };
const MAX_SCALE = 8;

/** Keeps the frame covered. */
export function confine({ s, x, y }: Zoom, { width, height }: Frame): Zoom {
  if (s <= 1) return NO_ZOOM;
  const within = (offset: number, size: number) => clamp(offset, ((1 - s) * size) / 2, ((s - 1) * size) / 2);
  return { s, x: within(x, width), y: within(y, height) };
}

/** What lies under `point`, measured from the centre of the frame, stays there. */
export function zoomAt(zoom: Zoom, scale: number, point: { x: number; y: number }, frame: Frame): Zoom {
  const s = clamp(scale, 1, MAX_SCALE);
  const moved = (offset: number, fixed: number) => fixed - ((fixed - offset) * s) / zoom.s;
  return confine({ s, x: moved(zoom.x, point.x), y: moved(zoom.y, point.y) }, frame);
}

export const ADJUSTMENT_SLIDERS = [
  { key: "brightness", label: "Luminosité", min: 40, max: 250 },
  { key: "contrast", label: "Contraste", min: 40, max: 300 },
  { key: "saturation", label: "Saturation", min: 0, max: 300 },
] as const;

/** In percent. */
export type Adjustments = Record<(typeof ADJUSTMENT_SLIDERS)[number]["key"], number>;

export const UNADJUSTED: Adjustments = { brightness: 100, contrast: 100, saturation: 100 };
export const FLUO_ADJUSTMENTS: Adjustments = { brightness: 120, contrast: 140, saturation: 150 };

export const isAdjusted = (adjustments: Adjustments): boolean =>
  Object.values(adjustments).some((percent) => percent !== 100);

export function cssFilter(adjustments: Adjustments): string | undefined {
  const { brightness, contrast, saturation } = adjustments;
  if (!isAdjusted(adjustments)) return undefined;
  return `brightness(${brightness / 100}) contrast(${contrast / 100}) saturate(${saturation / 100})`;
}
