import { TURN } from "@/domain/topography";
import { type Context, stroke, strokeCircle } from "@/views/fluorescein";

/** Where a photo lies on a square canvas, in shares of its side so that it survives a change of size. */
export interface PhotoTransform {
  /** Of its centre, from the top left corner. */
  x: number;
  y: number;
  /** 1 when its shorter side fills the canvas. */
  scale: number;
  /** In radians, clockwise. */
  rotation: number;
}

export interface PlacedPhoto {
  image: ImageBitmap;
  transform: PhotoTransform;
}

export interface Comparison {
  photo: PlacedPhoto;
  mode: "photo" | "fade" | "split";
  split: number;
  opacity: number;
}

function paintPhoto(context: Context, size: number, { image, transform }: PlacedPhoto): void {
  const scale = (transform.scale * size) / Math.min(image.width, image.height);
  context.translate(transform.x * size, transform.y * size);
  context.rotate(transform.rotation);
  context.scale(scale, scale);
  context.drawImage(image, -image.width / 2, -image.height / 2);
}

function paintSplitHandle(context: Context, size: number, x: number): void {
  const y = size / 2;
  context.fillStyle = "#ffffff";
  context.fillRect(x - 1, 0, 2, size);
  context.beginPath();
  context.arc(x, y, 15, 0, TURN);
  context.fill();
  stroke(context, { colour: "#41748d", width: 2 }, () => {
    for (const way of [-1, 1]) {
      context.moveTo(x + 3 * way, y - 5);
      context.lineTo(x + 8 * way, y);
      context.lineTo(x + 3 * way, y + 5);
    }
  });
}

/** The real photo over the simulation: alone, seen through, or left of a bar. */
export function paintComparison(
  context: Context,
  size: number,
  { photo, mode, split, opacity }: Comparison,
): void {
  const width = mode === "split" ? split * size : size;
  context.save();
  if (mode === "fade") {
    context.globalAlpha = opacity;
  } else {
    context.beginPath();
    context.rect(0, 0, width, size);
    context.fillStyle = "#000000";
    context.fill();
    context.clip();
  }
  paintPhoto(context, size, photo);
  context.restore();
  if (mode === "split") paintSplitHandle(context, size, width);
}

/** The circle on which the lens's edge is to be laid. */
export const paintAlignGuide = (context: Context, size: number, radius: number): void =>
  strokeCircle(
    context,
    { colour: "rgba(255, 214, 10, 0.95)", width: 2, dash: [6, 6] },
    size / 2,
    size / 2,
    radius,
  );
