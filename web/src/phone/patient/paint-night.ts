import { fluoCssColour } from "@/domain/fluorescein";
import type { Context } from "@/views/fluorescein";
import type { NightMoment, SectionSample } from "./night";

const MARGINS = { top: 34, bottom: 18 };
/** Gaps are drawn this many times too thick, or they would not show. */
const GAP_GAIN = 5;
const LENS_THICKNESS = 0.16;
/** Below this lift, in mm, the lens holds tears under it. */
const SEATED = 0.07;

type Point = readonly [x: number, y: number];

function trace(context: Context, points: readonly Point[]): void {
  context.beginPath();
  for (const [x, y] of points) context.lineTo(x, y);
}

function paintCornea(context: Context, width: number, height: number, line: readonly Point[]): void {
  const flesh = context.createLinearGradient(0, MARGINS.top, 0, height);
  flesh.addColorStop(0, "rgba(246, 214, 205, 0.95)");
  flesh.addColorStop(1, "rgba(214, 150, 140, 0.9)");
  context.fillStyle = flesh;
  trace(context, [...line, [width, height], [0, height]]);
  context.fill();
  context.strokeStyle = "rgba(160, 82, 74, 0.9)";
  context.lineWidth = 2;
  trace(context, line);
  context.stroke();
}

function paintLens(context: Context, back: readonly Point[], thickness: number): void {
  trace(context, [...back, ...back.map(([x, y]): Point => [x, y - thickness]).reverse()]);
  context.closePath();
  context.fillStyle = "rgba(120, 190, 235, 0.55)";
  context.fill();
  context.strokeStyle = "rgba(210, 238, 255, 0.95)";
  context.lineWidth = 1.4;
  context.stroke();
}

/** The cornea in section, with the lens resting on it and the tears between them. */
export function paintNight(
  context: Context,
  width: number,
  height: number,
  section: readonly SectionSample[],
  { remodelling, lift, visibility }: NightMoment,
): void {
  const scale =
    (height - MARGINS.top - MARGINS.bottom) / (Math.max(...section.map(({ cornea }) => cornea)) + 0.9);
  const surface = section.map(({ cornea, treatment, lens }, index) => {
    const depth = cornea + remodelling * treatment;
    const x = (index / (section.length - 1)) * width;
    return { x, y: MARGINS.top + depth * scale, clearance: depth - (lens ?? Number.NaN) };
  });
  paintCornea(
    context,
    width,
    height,
    surface.map(({ x, y }) => [x, y]),
  );

  const covered = surface.filter(({ clearance }) => Number.isFinite(clearance));
  const contact = Math.min(...covered.map(({ clearance }) => clearance));
  const back = covered.map(
    ({ x, y, clearance }): Point => [x, y - ((clearance - contact) * GAP_GAIN + lift) * scale],
  );

  context.globalAlpha = visibility;
  if (lift < SEATED) {
    // Each stripe overlaps the next, so that no seam shows between them.
    const stripe = width / section.length + 0.6;
    for (const [index, { x, y, clearance }] of covered.entries()) {
      context.fillStyle = fluoCssColour((clearance - contact) * 1000);
      context.fillRect(x - stripe / 2, back[index][1], stripe, y - back[index][1]);
    }
  }
  paintLens(context, back, LENS_THICKNESS * scale);
  context.globalAlpha = 1;
}
