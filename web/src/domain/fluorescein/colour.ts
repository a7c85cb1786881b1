import { clamp } from "@/domain/numbers";

export type Rgb = readonly [red: number, green: number, blue: number];

/** The thickness, in µm, from which the glow brightens no more. */
export const FULL_SCALE = 120;

const STOPS: readonly (readonly [at: number, colour: Rgb])[] = [
  [0, [3, 7, 12]],
  [0.08, [6, 26, 22]],
  [0.2, [12, 78, 40]],
  [0.4, [34, 150, 52]],
  [0.6, [92, 205, 60]],
  [0.8, [176, 240, 84]],
  [1, [232, 255, 180]],
];

const UNDEFINED_COLOUR: Rgb = [40, 40, 48];

/** How a layer of stained tears `tlt` µm thick glows in blue light; grey when the thickness is unknown. */
export function fluoColour(tlt: number, scale = FULL_SCALE, gain = 1): Rgb {
  if (!Number.isFinite(tlt)) return UNDEFINED_COLOUR;
  const level = clamp(tlt / Math.max(scale / gain, 1), 0, 1) ** 0.9;
  const next = Math.max(
    1,
    STOPS.findIndex(([at]) => at >= level),
  );
  const [[start, from], [end, to]] = [STOPS[next - 1], STOPS[next]];
  const channel = (i: number) => Math.round(from[i] + ((to[i] - from[i]) * (level - start)) / (end - start));
  return [channel(0), channel(1), channel(2)];
}

export const fluoCssColour = (tlt: number): string => `rgb(${fluoColour(tlt).join(", ")})`;

/** The whole scale from left to right, as a CSS image. */
export function fluoCssGradient(): string {
  const stops = Array.from({ length: 9 }, (_, i) => fluoCssColour((FULL_SCALE * i) / 8));
  return `linear-gradient(to right, ${stops.join(", ")})`;
}
