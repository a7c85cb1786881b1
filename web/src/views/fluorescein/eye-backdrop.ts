import { useEffect, useState } from "react";
import { createSurface, recentResults } from "./canvas";
import eyeUrl from "./eye.svg";
import apertureUrl from "./eye-aperture-mask.svg";

/** Where the iris lies in both pictures, as shares of their width and height. */
const IRIS = { diameter: 0.4737, x: 0.5102, y: 0.4624 };

/** What shows around the eye, and in its place until it has loaded. */
export const DARKNESS = "#0b1a24";

export interface EyePictures {
  eye: HTMLImageElement;
  /** Opaque between the lids. */
  aperture: HTMLImageElement | null;
}

const loadImage = (url: string) =>
  new Promise<HTMLImageElement | null>((resolve) => {
    const image = new Image();
    image.onload = () => resolve(image);
    image.onerror = () => resolve(null);
    image.src = url;
  });

let loading: Promise<EyePictures | null> | undefined;
let loaded: EyePictures | null = null;

/** The eye under blue light, loaded once for the page; null until then. */
export function useEyePictures(): EyePictures | null {
  const [pictures, setPictures] = useState(loaded);
  useEffect(() => {
    loading ??= Promise.all([loadImage(eyeUrl), loadImage(apertureUrl)]).then(([eye, aperture]) => {
      loaded = eye && { eye, aperture };
      return loaded;
    });
    loading.then(setPictures);
  }, []);
  return pictures;
}

/** The whole eye, to draw under the lens, and its lids alone, to draw over it. */
interface EyeLayers {
  eye?: HTMLCanvasElement;
  lids?: HTMLCanvasElement;
}

function renderLayers({ eye, aperture }: EyePictures, pixels: number, irisPixels: number): EyeLayers {
  const width = irisPixels / IRIS.diameter;
  const height = (width * eye.naturalHeight) / eye.naturalWidth;
  const place = [pixels / 2 - IRIS.x * width, pixels / 2 - IRIS.y * height, width, height] as const;
  const whole = createSurface(pixels);
  const lids = aperture && createSurface(pixels);
  if (!whole) return {};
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
