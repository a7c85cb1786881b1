import { TURN } from "@/domain/topography";

export type Context = CanvasRenderingContext2D;

/** An off-screen square; null where nothing can be drawn. */
export function createSurface(pixels: number): Context | null {
  const canvas = document.createElement("canvas");
  canvas.width = pixels;
  canvas.height = pixels;
  return canvas.getContext("2d");
}

/** Canvas pixels in a CSS pixel. */
export const pixelRatio = (): number => Math.min(window.devicePixelRatio || 1, 3);

/** The pixels that `prepareCanvas` gives a canvas of this size in CSS pixels. */
export function canvasPixels(width: number, height: number): { width: number; height: number } {
  const ratio = pixelRatio();
  return { width: Math.round(width * ratio), height: Math.round(height * ratio) };
}

/** Gives a canvas the pixels of the screen, clears it, and returns a context that counts in CSS pixels. */
export function prepareCanvas(canvas: HTMLCanvasElement, width: number, height: number): Context | null {
  const { width: pixelWidth, height: pixelHeight } = canvasPixels(width, height);
  if (canvas.width !== pixelWidth) canvas.width = pixelWidth;
  if (canvas.height !== pixelHeight) canvas.height = pixelHeight;
  const context = canvas.getContext("2d");
  context?.setTransform(pixelWidth / width, 0, 0, pixelHeight / height, 0, 0);
  context?.clearRect(0, 0, width, height);
  return context;
}

interface Pen {
  colour: string;
  width: number;
  dash?: number[];
}

/** Strokes the path that `trace` draws. */
export function stroke(context: Context, { colour, width, dash = [] }: Pen, trace: () => void): void {
  context.strokeStyle = colour;
  context.lineWidth = width;
  context.setLineDash(dash);
  context.beginPath();
  trace();
  context.stroke();
}

export const strokeCircle = (context: Context, pen: Pen, x: number, y: number, radius: number): void =>
  stroke(context, pen, () => context.arc(x, y, radius, 0, TURN));
