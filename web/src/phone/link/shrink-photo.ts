const LONGEST_SIDE = 2560;
const JPEG_QUALITY = 0.9;

/** The photo upright, as a JPEG of moderate size. A file that cannot be decoded is left as it is. */
export async function shrinkPhoto(file: Blob): Promise<Blob> {
  try {
    // Decoding applies the orientation that the camera noted.
    const image = await createImageBitmap(file);
    const scale = Math.min(1, LONGEST_SIDE / Math.max(image.width, image.height));
    const canvas = document.createElement("canvas");
    canvas.width = Math.round(image.width * scale);
    canvas.height = Math.round(image.height * scale);
    canvas.getContext("2d")?.drawImage(image, 0, 0, canvas.width, canvas.height);
    image.close();
    return (
      (await new Promise<Blob | null>((resolve) => canvas.toBlob(resolve, "image/jpeg", JPEG_QUALITY))) ??
      file
    );
  } catch {
    return file;
  }
}
