import { useEffect, useState } from "react";
import { usePhotoPicker } from "../kit/controls";
import type { PhotoTransform, PlacedPhoto } from "./paint-comparison";

export interface RealPhoto extends PlacedPhoto {
  file: File;
  aligned: boolean;
  /** Its entry in the link store, once it has been queued for the workstation. */
  sentId: number | null;
}

const FILLING: PhotoTransform = { x: 0.5, y: 0.5, scale: 1, rotation: 0 };

/** The photo of the real fluorescein picture. `onTaken` comes when a new one is ready to be aligned. */
export function useRealPhoto(onTaken: () => void) {
  const [photo, setPhoto] = useState<RealPhoto | null>(null);
  const [error, setError] = useState<string | null>(null);

  const picker = usePhotoPicker(async (file) => {
    try {
      setPhoto({
        file,
        image: await createImageBitmap(file),
        transform: FILLING,
        aligned: false,
        sentId: null,
      });
      setError(null);
      onTaken();
    } catch {
      setError("Cette image ne peut pas être lue.");
    }
  });

  const image = photo?.image;
  useEffect(() => () => image?.close(), [image]);

  const change = (edit: (photo: RealPhoto) => Partial<RealPhoto>) =>
    setPhoto((former) => former && { ...former, ...edit(former) });
  return { photo, error, picker, change };
}
