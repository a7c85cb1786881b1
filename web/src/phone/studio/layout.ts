import { viewRadiusFor } from "@/domain/fluorescein";
import type { Frame } from "@/views/fluorescein";

/** The studio's picture on a screen this wide, in CSS pixels, while no sheet takes room from it. */
export const fullCanvasSize = (screenWidth: number): number => Math.min(screenWidth - 24, 440);

/** The studio's picture of a lens of this diameter on an eye of this iris, both in mm. */
export const studioFrame = (size: number, lensDiameter: number, hvid: number): Frame => ({
  size,
  scale: size / 2 / viewRadiusFor(lensDiameter, hvid),
});
