import { boundedCache } from "@/domain/cache";
import { createSurface } from "./canvas";

/**
 * The shade that darkens a picture towards its corners: clear within the first share of the side from the centre,
 * opaque from the second.
 */
const CLEAR = 0.36;
const DARK = 0.72;
const SHADE = [8, 21, 29];

/** A pixel of the shade for each opacity out of 255, as `ImageData` holds it, whatever the byte order. */
const PIXELS_BY_ALPHA = Uint32Array.from(
  { length: 256 },
  (_, alpha) => new Uint32Array(new Uint8Array([...SHADE, alpha]).buffer)[0],
);

/**
 * The shade over a square of `pixels`, its opacity rising in a straight line with the distance of each pixel's
 * centre from the square's, as a radial gradient from `CLEAR` to `DARK` of the side paints it. An eighth is
 * worked out and mirrored across both axes and the diagonals: a pixel and its mirrors lie as far from the
 * centre. Each row of the eighth is worked from the square's edge inwards, and stops at the clear disc.
 */
export function vignettePixels(pixels: number): Uint8ClampedArray<ArrayBuffer> {
  const bytes = new ArrayBuffer(4 * pixels * pixels);
  const data = new Uint32Array(bytes);
  for (let row = 0; row < Math.ceil(pixels / 2); row++) shadeRow(data, pixels, row);
  return new Uint8ClampedArray(bytes);
}

/**
 * The pixels of the top left quarter's `row` that lie nearer its left edge than its top edge, and their
 * mirrors. A function of one row, so that the engine compiles it in the background after a few rows, and not
 * in the middle of a loop over the whole square while the page waits.
 */
function shadeRow(data: Uint32Array, pixels: number, row: number): void {
  const [clear, dark] = [CLEAR * pixels, DARK * pixels];
  const centre = pixels / 2;
  const last = pixels - 1;
  const y = row + 0.5 - centre;
  for (let column = 0; column <= row; column++) {
    const x = column + 0.5 - centre;
    const share = (Math.sqrt(x * x + y * y) - clear) / (dark - clear);
    // Inwards from here the row lies within the clear disc, whose pixels stay transparent.
    if (share <= 0) break;
    const pixel = PIXELS_BY_ALPHA[Math.round(255 * Math.min(share, 1))];
    data[row * pixels + column] = pixel;
    data[row * pixels + last - column] = pixel;
    data[(last - row) * pixels + column] = pixel;
    data[(last - row) * pixels + last - column] = pixel;
    // Across the diagonals, row and column trade places.
    data[column * pixels + row] = pixel;
    data[column * pixels + last - row] = pixel;
    data[(last - column) * pixels + row] = pixel;
    data[(last - column) * pixels + last - row] = pixel;
  }
}

/**
 * The shade over a square canvas of `pixels`, made once for each size. Painted as a gradient at every frame, it
 * cost a software rasteriser more than the rest of the picture.
 */
const shades = boundedCache<string, HTMLCanvasElement | null>({
  name: "lens picture shade by size",
  most: 2,
  wearerData: false,
});

export function shadeFor(pixels: number): HTMLCanvasElement | null {
  return shades.remember(`${pixels}`, () => {
    const surface = createSurface(pixels);
    surface?.putImageData(new ImageData(vignettePixels(pixels), pixels, pixels), 0, 0);
    return surface?.canvas ?? null;
  });
}
