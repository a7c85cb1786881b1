/**
 * Null when the canvas cannot be encoded. `toBlob` works only while the page is idle, and takes several
 * times as long on a busy machine.
 */
export function encodeCanvas(canvas: HTMLCanvasElement, type = "image/png", quality?: number): Blob | null {
  const text = atob(canvas.toDataURL(type, quality).split(",")[1]);
  const bytes = new Uint8Array(text.length);
  for (let at = 0; at < text.length; at++) bytes[at] = text.charCodeAt(at);
  return bytes.length > 0 ? new Blob([bytes], { type }) : null;
}

export async function decodeImage(dataUrl: string): Promise<HTMLImageElement> {
  const image = new Image();
  image.src = dataUrl;
  await image.decode().catch(() => Promise.reject("Image illisible"));
  return image;
}

export function redraw(image: HTMLImageElement, scale = 1): HTMLCanvasElement {
  const canvas = document.createElement("canvas");
  canvas.width = Math.max(1, Math.round(image.naturalWidth * scale));
  canvas.height = Math.max(1, Math.round(image.naturalHeight * scale));
  const context = canvas.getContext("2d");
  if (context) context.imageSmoothingQuality = "high";
  context?.drawImage(image, 0, 0, canvas.width, canvas.height);
  return canvas;
}
