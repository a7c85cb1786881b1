import { toDataUrl } from "@/core/bridge";
import { errorText } from "@/core/invoke";
import {
  MEBIBYTE,
  MOST_SCREENSHOTS,
  SCREENSHOT_EXTENSIONS,
  screenshotName,
  type TicketShot,
} from "@/domain/support";
import { decodeImage, encodeCanvas, redraw } from "../images";

const MOST_BYTES = 3 * MEBIBYTE;
const LONGEST_SIDE = 2400;

/** The file itself when it will do, else a lighter picture of it. */
async function sendablePicture(file: File): Promise<Blob> {
  if (!file.type.startsWith("image/")) throw "Ce fichier n'est pas une image";
  const image = await decodeImage(await toDataUrl(file));
  const scale = Math.min(1, LONGEST_SIDE / Math.max(image.naturalWidth, image.naturalHeight));
  if (scale === 1 && file.type in SCREENSHOT_EXTENSIONS && file.size <= MOST_BYTES) return file;

  const canvas = redraw(image, scale);
  for (const type of ["image/png", "image/jpeg"]) {
    const encoded = encodeCanvas(canvas, type, 0.85);
    if (encoded && encoded.size <= MOST_BYTES) return encoded;
  }
  throw "Image trop lourde, même réduite";
}

async function prepareScreenshot(file: File, position: number): Promise<TicketShot> {
  const picture = await sendablePicture(file);
  return {
    id: crypto.randomUUID(),
    name: screenshotName(file.name || `capture-${position}`, picture.type),
    mimeType: picture.type,
    data: (await toDataUrl(picture)).split(",")[1],
    size: picture.size,
  };
}

/** As many of these files as there is room for beside the `held` ones, and what is wrong with the rest. */
export async function prepareScreenshots(files: readonly File[], held: number) {
  const room = MOST_SCREENSHOTS - held;
  const shots: TicketShot[] = [];
  const problems: string[] = [];
  for (const file of files.slice(0, room)) {
    try {
      shots.push(await prepareScreenshot(file, held + shots.length + 1));
    } catch (error) {
      problems.push(`${file.name || "Capture"} : ${errorText(error)}`);
    }
  }
  if (room === 0) problems.push("3 captures au plus par ticket.");
  else if (files.length > room) problems.push("3 captures au plus par ticket : les suivantes sont ignorées.");
  return { shots, problems };
}
