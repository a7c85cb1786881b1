import { clamp } from "@/domain/numbers";
import type { Palette } from "./colour-scales";
import { TURN } from "./points";
import { type PolarGrid, resample } from "./polar-grid";

export interface Frame {
  /** Side of the square picture, pixels. */
  side: number;
  /** Radius of the map in the picture, pixels. */
  radius: number;
  /** The same radius on the cornea, mm. */
  extent: number;
}

/**
 * The RGBA pixels of a map, transparent where nothing was measured. The grid is first resampled on
 * a regular table, so that a pixel costs four reads; the four quadrants share one angle and radius.
 */
export function rasterise(grid: PolarGrid, palette: Palette, frame: Frame): Uint8ClampedArray<ArrayBuffer> {
  const { side, radius, extent } = frame;
  const rings = clamp(Math.round(radius / 2), 24, 120);
  const directions = radius > 80 ? 256 : 128;
  const radii = Array.from({ length: rings + 1 }, (_, ring) => (ring / rings) * extent);
  const colourAt = tableReader(resample(grid, directions, radii), radii.length, palette);

  const image = new Uint32Array(side * side);
  const centre = (side - 1) / 2;
  const half = directions / 2;
  for (let top = 0; top <= centre; top++) {
    const y = centre - top;
    const bottom = side - 1 - top;
    for (let left = Math.floor(centre); left >= 0; left--) {
      const x = centre - left;
      const ring = (Math.sqrt(x * x + y * y) / radius) * rings;
      if (ring >= rings) break;
      const row = (Math.atan2(y, x) / TURN) * directions;
      const right = side - 1 - left;
      image[top * side + right] = colourAt(row, ring);
      image[top * side + left] = colourAt(half - row, ring);
      image[bottom * side + left] = colourAt(half + row, ring);
      image[bottom * side + right] = colourAt(directions - row, ring);
    }
  }
  return new Uint8ClampedArray(image.buffer);
}

/** Reads a table between its cells. Unmeasured cells count as transparent, which smooths the map's edge. */
function tableReader(table: Float64Array, width: number, { low, high, pixels }: Palette) {
  const last = pixels.length - 1;
  const perUnit = last / (high - low || 1);
  // Two more rows repeat the first ones, so that reading across 360° needs no test.
  const shades = new Float32Array(table.length + 2 * width);
  const measured = new Float32Array(shades.length);
  for (let cell = 0; cell < shades.length; cell++) {
    const value = table[cell % table.length];
    if (Number.isNaN(value)) continue;
    shades[cell] = (value - low) * perUnit;
    measured[cell] = 1;
  }

  return (row: number, ring: number): number => {
    const across = row - (row | 0);
    const along = ring - (ring | 0);
    const cell = (row | 0) * width + (ring | 0);
    const cover = blend(measured, cell, width, across, along);
    if (cover === 0) return 0;
    const shade = blend(shades, cell, width, across, along) / cover;
    const index = shade <= 0 ? 0 : shade >= last ? last : (shade + 0.5) | 0;
    return pixels[index] | ((cover * 255 + 0.5) << 24);
  };
}

function blend(cells: Float32Array, at: number, width: number, across: number, along: number): number {
  const near = cells[at] + (cells[at + 1] - cells[at]) * along;
  const far = cells[at + width] + (cells[at + width + 1] - cells[at + width]) * along;
  return near + (far - near) * across;
}
