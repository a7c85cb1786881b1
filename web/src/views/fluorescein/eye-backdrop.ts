import { useEffect, useState } from "react";
import { createSurface, recentResults } from "./canvas";
import drawing from "./eye.svg?raw";
import apertureUrl from "./eye-aperture-mask.svg";

/** Where the iris lies in both pictures, as shares of their width and height. */
const IRIS = { diameter: 0.4737, x: 0.5102, y: 0.4624 };

/** What shows around the eye, and in its place until it has loaded. */
export const DARKNESS = "#0b1a24";

/**
 * How much coarser than the screen the drawing's layers of the class "coarse" are drawn: their finest detail
 * is blurred over more than two of these pixels, and a software rasteriser spends on a blur in proportion to
 * the pixels that it covers.
 */
const COARSENESS = 2;

/** Consecutive layers of the drawing, drawn as one picture. */
interface Run {
  picture: HTMLImageElement;
  coarse: boolean;
}

export interface EyePictures {
  /** In the order of drawing. */
  runs: Run[];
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

export const isCoarse = (layer: Element): boolean => layer.classList.contains("coarse");

/** The layers of a drawing, in runs of consecutive ones that are all coarse or all not. */
export function runsOf(root: Element): Element[][] {
  const runs: Element[][] = [];
  for (const layer of root.children) {
    if (["defs", "title"].includes(layer.localName)) continue;
    const last = runs.at(-1);
    if (last && isCoarse(last[0]) === isCoarse(layer)) last.push(layer);
    else runs.push([layer]);
  }
  return runs;
}

/**
 * The drawing as one picture for each run of its layers. Painted in turn, they make the whole drawing, since
 * painting one layer over another does not depend on how the layers are grouped.
 */
function picturesOfRuns(): { url: string; coarse: boolean }[] {
  const root = new DOMParser().parseFromString(drawing, "image/svg+xml").documentElement;
  const runs = runsOf(root);
  for (const layer of runs.flat()) layer.remove();
  const serialiser = new XMLSerializer();
  return runs.map((run) => {
    const part = root.cloneNode(true) as Element;
    part.append(...run);
    const text = serialiser.serializeToString(part);
    return { url: `data:image/svg+xml;charset=utf-8,${encodeURIComponent(text)}`, coarse: isCoarse(run[0]) };
  });
}

/** Loads the eye's pictures; null when the eye cannot be drawn. */
export async function loadEyePictures(): Promise<EyePictures | null> {
  const parts = picturesOfRuns();
  const [aperture, ...pictures] = await Promise.all([
    loadImage(apertureUrl),
    ...parts.map(({ url }) => loadImage(url)),
  ]);
  const runs = parts.flatMap(({ coarse }, index) => {
    const picture = pictures[index];
    return picture ? [{ picture, coarse }] : [];
  });
  return runs.length === parts.length ? { runs, aperture } : null;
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

function renderLayers({ runs, aperture }: EyePictures, pixels: number, irisPixels: number): EyeLayers {
  const [{ picture }] = runs;
  const width = irisPixels / IRIS.diameter;
  const height = (width * picture.naturalHeight) / picture.naturalWidth;
  const place = [pixels / 2 - IRIS.x * width, pixels / 2 - IRIS.y * height, width, height] as const;
  const coarsePixels = Math.ceil(pixels / COARSENESS);
  const whole = createSurface(pixels);
  const coarse = createSurface(coarsePixels);
  const lids = aperture && createSurface(pixels);
  if (!whole || !coarse) return {};
  whole.fillStyle = DARKNESS;
  whole.fillRect(0, 0, pixels, pixels);
  for (const run of runs) {
    if (!run.coarse) {
      whole.drawImage(run.picture, ...place);
      continue;
    }
    coarse.clearRect(0, 0, coarsePixels, coarsePixels);
    coarse.drawImage(
      run.picture,
      ...(place.map((length) => length / COARSENESS) as [number, number, number, number]),
    );
    whole.drawImage(coarse.canvas, 0, 0, coarsePixels * COARSENESS, coarsePixels * COARSENESS);
  }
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
