import { clamp, formatNumber } from "@/domain/numbers";
import type { Range } from "./ranges";

export type MapScale = "curvature" | "elevation" | "difference";

/** Equally spaced, from flat to steep. */
export const COLOUR_STOPS = [
  "#2C3E9E",
  "#2F7FD6",
  "#3CC0DC",
  "#46B45A",
  "#F2E23A",
  "#F28E2B",
  "#D62828",
] as const;

const channel = (colour: string, index: number) =>
  Number.parseInt(colour.slice(1 + 2 * index, 3 + 2 * index), 16);

/** The colour "#RRGGBB" at a position of the ramp: 0 is the flattest, 1 the steepest. */
function rampColour(position: number): string {
  const along = clamp(position, 0, 1) * (COLOUR_STOPS.length - 1);
  const stop = Math.min(Math.floor(along), COLOUR_STOPS.length - 2);
  const mixed = [0, 1, 2].map((index) => {
    const from = channel(COLOUR_STOPS[stop], index);
    return Math.round(from + (channel(COLOUR_STOPS[stop + 1], index) - from) * (along - stop));
  });
  return `#${mixed.map((value) => value.toString(16).padStart(2, "0")).join("")}`.toUpperCase();
}

const rampColours = (count: number) => Array.from({ length: count }, (_, at) => rampColour(at / (count - 1)));

export interface DifferenceBands {
  /** Width of a band, D. */
  step: number;
  /** Bands on each side of the centre one. */
  n: number;
  max: number;
  /** 2n + 1 colours, from flattened to steepened; the centre one means no change. */
  colors: string[];
}

const BAND_STEPS = [0.25, 0.5, 1, 2];
const MAX_BANDS_A_SIDE = 7;

/** The bands that cover differences up to ± `maximum`. */
export function differenceBands(maximum: number): DifferenceBands {
  const step = BAND_STEPS.find((width) => Math.ceil(maximum / width) <= MAX_BANDS_A_SIDE) ?? 2;
  const n = Math.max(1, Math.ceil(maximum / step));
  return { step, n, max: n * step, colors: rampColours(2 * n + 1) };
}

export const bandsOfRange = ([low, high]: Range): DifferenceBands =>
  differenceBands(Math.max(Math.abs(low), Math.abs(high)));

export function bandsTitle({ step }: DifferenceBands): string {
  const dioptres = (value: number) => `${formatNumber(value, 3, { trim: true })} D`;
  return `Paliers de ${dioptres(step)} · vert : inchangé (± ${dioptres(step / 2)})`;
}

/** Colours evenly spread from `low` to `high`; a value takes the nearest one. */
export interface Palette {
  low: number;
  high: number;
  /** Each colour as one pixel of a little-endian RGBA image, fully transparent. */
  pixels: Uint32Array;
}

const toPixels = (colours: readonly string[]) =>
  Uint32Array.from(
    colours,
    (colour) => channel(colour, 0) | (channel(colour, 1) << 8) | (channel(colour, 2) << 16),
  );

const CONTINUOUS = toPixels(rampColours(241));

export function paletteFor(scale: MapScale, range: Range): Palette {
  if (scale !== "difference") return { low: range[0], high: range[1], pixels: CONTINUOUS };
  const { max, colors } = bandsOfRange(range);
  return { low: -max, high: max, pixels: toPixels(colors) };
}
