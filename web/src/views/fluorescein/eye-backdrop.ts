import { useEffect, useState } from "react";
import { createSurface, recentResults } from "./canvas";
import eyeUrl from "./eye.webp";
import apertureUrl from "./eye-aperture-mask.webp";

/** Where the iris lies in both pictures, as shares of their width and height. */
const IRIS = { diameter: 0.4737, x: 0.5102, y: 0.4624 };

/** What shows around the eye, and in its place until it has loaded. */
export const DARKNESS = "#0b1a24";

/**
 * The eye and its opening between the lids, as drawn ahead of time from eye.svg and eye-aperture-mask.svg
 * by scripts/render-eye.mjs: the drawing never changes, and its blurs would cost every first opening.
 */
export interface EyePictures {
  eye: CanvasImageSource & { width: number; height: number };
  /** Opaque between the lids. */
  aperture: CanvasImageSource | null;
}

type Picture = EyePictures["eye"];

/** A picture decoded once, ready to be drawn; null when it cannot be. */
async function decoded(url: string): Promise<Picture | null> {
  const image = new Image();
  image.src = url;
  try {
    await image.decode();
  } catch {
    return null;
  }
  return createImageBitmap(image).catch(() => image);
}

/** Loads the eye's pictures; null when the eye cannot be drawn. */
export async function loadEyePictures(): Promise<EyePictures | null> {
  const [eye, aperture] = await Promise.all([decoded(eyeUrl), decoded(apertureUrl)]);
  return eye && { eye, aperture };
}

let loading: Promise<EyePictures | null> | undefined;
let loaded: EyePictures | null = null;

/** The eye under blue light, loaded once for the page; null until then. */
export function useEyePictures(): EyePictures | null {
  const [pictures, setPictures] = useState(loaded);
  useEffect(() => {
    loading ??= loadEyePictures().then((pictures) => {
      loaded = pictures;
      return loaded;
    });
    loading.then(setPictures);
  }, []);
  return pictures;
}

/** The whole eye, to draw under the lens, and its lids alone, to draw over it. */
export interface EyeLayers {
  eye?: HTMLCanvasElement;
  lids?: HTMLCanvasElement;
}

function renderLayers({ eye, aperture }: EyePictures, pixels: number, irisPixels: number): EyeLayers {
  const width = irisPixels / IRIS.diameter;
  const height = (width * eye.height) / eye.width;
  const place = [pixels / 2 - IRIS.x * width, pixels / 2 - IRIS.y * height, width, height] as const;
  const whole = createSurface(pixels);
  const lids = aperture && createSurface(pixels);
  if (!whole) return {};
  for (const surface of [whole, lids]) if (surface) surface.imageSmoothingQuality = "high";
  whole.fillStyle = DARKNESS;
  whole.fillRect(0, 0, pixels, pixels);
  whole.drawImage(eye, ...place);
  if (lids) {
    lids.drawImage(whole.canvas, 0, 0);
    lids.globalCompositeOperation = "destination-out";
    lids.drawImage(aperture, ...place);
  }
  return { eye: whole.canvas, lids: lids?.canvas };
}

const layers = recentResults<EyeLayers>(4);

/** The eye centred in a square of `pixels`, with an iris `irisPixels` across. */
export const eyeLayers = (pictures: EyePictures, pixels: number, irisPixels: number): EyeLayers =>
  layers(`${pixels} ${irisPixels.toFixed(1)}`, () => renderLayers(pictures, pixels, irisPixels));
