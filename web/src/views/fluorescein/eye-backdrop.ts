import { useEffect, useState } from "react";
import { boundedCache } from "@/domain/cache";
import { createSurface } from "./canvas";

/** Where the iris lies in both pictures, as shares of their width and height. */
const IRIS = { diameter: 0.4737, x: 0.5102, y: 0.4624 };

/** What shows around the eye, and in its place until it has loaded. */
export const DARKNESS = "#0b1a24";

/**
 * The eye and its opening between the lids, as drawn ahead of time from eye.svg and eye-aperture-mask.svg
 * by scripts/render-eye.mjs: the drawing never changes, and its blurs would cost every first opening.
 * Scaled to the screen, and shrunk rather than enlarged wherever a raster is wide enough.
 */
export interface EyePictures {
  eye: ImageBitmap;
  /** Opaque between the lids. */
  aperture: ImageBitmap | null;
}

/**
 * A picture, given as a data URL, decoded once and ready to be drawn; null when it cannot be. Decoding from a
 * blob leaves the window's thread free, which decoding an image element does not.
 */
async function decoded(picture: Promise<{ default: string }>): Promise<ImageBitmap | null> {
  const url = (await picture.catch(() => ({ default: "" }))).default;
  const text = atob(url.slice(url.indexOf(",") + 1));
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
  try {
    return await createImageBitmap(new Blob([bytes], { type: "image/webp" }));
  } catch {
    // Also where the engine cannot decode pictures at all.
    return null;
  }
}

/**
 * The rasters from the narrowest, each with its width in pixels. Each is a module of its own, so that a page
 * fetches only those it draws, and only when it draws them.
 */
const RASTERS = [
  {
    width: 768,
    eye: () => import("./eye-768.webp?inline"),
    aperture: () => import("./eye-aperture-mask-768.webp?inline"),
  },
  {
    width: 1536,
    eye: () => import("./eye-1536.webp?inline"),
    aperture: () => import("./eye-aperture-mask-1536.webp?inline"),
  },
];

/** The narrowest raster that shrinks to `pixels` across, or the widest. */
const rasterFor = (pixels: number) =>
  RASTERS.find(({ width }) => width >= pixels) ?? RASTERS[RASTERS.length - 1];

/** Pixels across the drawing when its iris measures `irisPixels`. */
export const drawingWidth = (irisPixels: number): number => irisPixels / IRIS.diameter;

/** Loads the eye's pictures; null when the eye cannot be drawn. */
async function loadEyePictures({ eye, aperture }: (typeof RASTERS)[number]): Promise<EyePictures | null> {
  const [eyePicture, aperturePicture] = await Promise.all([decoded(eye()), decoded(aperture())]);
  return eyePicture && { eye: eyePicture, aperture: aperturePicture };
}

/** Each raster decoded once for the page, when a picture first needs it: on its way, then decoded. */
const loading = boundedCache<number, Promise<EyePictures | null>>({
  name: "eye photograph decoding, by raster",
  most: RASTERS.length,
  wearerData: false,
});
const loaded = boundedCache<number, EyePictures | null>({
  name: "eye photograph decoded, by raster",
  most: RASTERS.length,
  wearerData: false,
});

/** The eye under blue light, sharp enough to be drawn `pixels` across; null when it cannot be drawn. */
export function eyePictures(pixels: number): Promise<EyePictures | null> {
  const raster = rasterFor(pixels);
  const known = loading.get(raster.width);
  if (known) return known;
  const load = loadEyePictures(raster).then((pictures) => {
    loaded.set(raster.width, pictures);
    return pictures;
  });
  loading.set(raster.width, load);
  return load;
}

/** The pictures of `eyePictures`; null until they have loaded. */
export function useEyePictures(pixels: number): EyePictures | null {
  const raster = rasterFor(pixels);
  const [pictures, setPictures] = useState(() => loaded.get(raster.width) ?? null);
  useEffect(() => {
    let current = true;
    eyePictures(raster.width).then((pictures) => current && setPictures(pictures));
    return () => {
      current = false;
    };
  }, [raster]);
  return pictures;
}

/** The whole eye, to draw under the lens, and its lids alone, to draw over it. */
export interface EyeLayers {
  eye?: HTMLCanvasElement;
  /** With the shade over them where one was asked for. */
  lids?: HTMLCanvasElement;
}

function renderLayers(
  { eye, aperture }: EyePictures,
  pixels: number,
  irisPixels: number,
  shade: CanvasImageSource | null,
): EyeLayers {
  const width = drawingWidth(irisPixels);
  const height = (width * eye.height) / eye.width;
  const place = [pixels / 2 - IRIS.x * width, pixels / 2 - IRIS.y * height, width, height] as const;
  const whole = createSurface(pixels);
  const lids = aperture && createSurface(pixels);
  if (!whole) return {};
  // Mipmapped, and no raster is more than twice as wide as its picture. The "high" quality costs a software
  // rasteriser several times as much, and comes no closer to the vector drawing.
  for (const surface of [whole, lids]) if (surface) surface.imageSmoothingQuality = "medium";
  whole.fillStyle = DARKNESS;
  whole.fillRect(0, 0, pixels, pixels);
  whole.drawImage(eye, ...place);
  if (lids) {
    lids.drawImage(whole.canvas, 0, 0);
    lids.globalCompositeOperation = "destination-out";
    lids.drawImage(aperture, ...place);
    // What is painted over the lids, since it lies over everything, can be painted once into them.
    lids.globalCompositeOperation = "source-over";
    if (shade) lids.drawImage(shade, 0, 0);
  }
  return { eye: whole.canvas, lids: lids?.canvas };
}

const layers = boundedCache<string, EyeLayers>({
  name: "eye photograph by size",
  most: 4,
  wearerData: false,
});

/**
 * The eye centred in a square of `pixels`, with an iris `irisPixels` across, and `shade`, of the square's
 * pixels, over its lids.
 */
export const eyeLayers = (
  pictures: EyePictures,
  pixels: number,
  irisPixels: number,
  shade: CanvasImageSource | null,
): EyeLayers =>
  layers.remember(`${pixels} ${irisPixels.toFixed(1)} ${shade ? "shaded" : ""}`, () =>
    renderLayers(pictures, pixels, irisPixels, shade),
  );
