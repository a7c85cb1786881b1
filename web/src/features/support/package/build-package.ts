import { get_attachment_preview } from "@/core/commands/attachments";
import { prepare_share_attachment, prepare_share_bytes } from "@/core/commands/shares";
import { errorText, succeeded } from "@/core/invoke";
import type { BySide, Side } from "@/domain/side";
import {
  type CommonRanges,
  type Consultation,
  type Content,
  commonRanges,
  consultationEntries,
  consultationId,
  type ElementKind,
  eyeFigures,
  type Figure,
  filesToSend,
  isoTime,
  type Mask,
  MEBIBYTE,
  type PreparedFile,
  type SentFile,
  type SharePackage,
  sentCaption,
} from "@/domain/support";
import { joinPresent } from "@/domain/text";
import { decodeImage, encodeCanvas, redraw } from "../images";
import { drawPicture } from "./picture";

const MOST_POINTS_BYTES = 4 * MEBIBYTE;
const ATTACHMENT_NAMES = { photo: "Photo", video: "Vidéo", document: "Document" };
const REDRAWN_TYPES = ["image/gif", "image/bmp"];
const NO_REASON = "";

/** A file of the share that is still to be made. */
interface Element {
  side: Side;
  kind: ElementKind;
  label: string;
  name: string;
  capturedAt: string | null;
  /** Rejects with the reason why it cannot travel. */
  prepare(): Promise<PreparedFile>;
}

function prepareBytes(bytes: Blob | null): Promise<PreparedFile> {
  return bytes ? succeeded(prepare_share_bytes(bytes), NO_REASON) : Promise.reject(NO_REASON);
}

async function prepareFigure(figure: Figure): Promise<PreparedFile> {
  if ("picture" in figure) return prepareBytes(await drawPicture(figure.picture));
  const points = new Blob([JSON.stringify(figure.json)]);
  if (points.size > MOST_POINTS_BYTES) throw "trop volumineux";
  return prepareBytes(points);
}

async function prepareAttachment({ kind, fileType, filePath }: SentFile): Promise<PreparedFile> {
  if (REDRAWN_TYPES.includes(fileType)) {
    const { dataUrl } = await succeeded(get_attachment_preview(filePath), NO_REASON);
    return prepareBytes(encodeCanvas(redraw(await decodeImage(dataUrl))));
  }
  const prepared = await succeeded(prepare_share_attachment(filePath), NO_REASON);
  // A HEIC picture has a video's container, and would leave with its location.
  if (kind === "photo" && prepared.contentType.startsWith("video/"))
    throw "Format non pris en charge par le partage";
  return prepared;
}

const figureElements = (consultation: Consultation, ranges: BySide<CommonRanges>, mask: Mask): Element[] =>
  consultation.eyes.flatMap((eye) =>
    eyeFigures(consultation, eye, ranges[eye.side], mask).map((figure) => ({
      ...figure,
      side: eye.side,
      prepare: () => prepareFigure(figure),
    })),
  );

const attachmentElement = (file: SentFile): Element => ({
  side: file.side,
  kind: file.kind,
  label: file.label?.trim() || ATTACHMENT_NAMES[file.kind],
  name: ATTACHMENT_NAMES[file.kind],
  capturedAt: isoTime(file.createdAt),
  prepare: () => prepareAttachment(file),
});

/**
 * Prepares the elements one at a time; one that fails is named in `skipped`. `progress` is called before
 * each, and stops the build by throwing.
 */
export async function build_package(
  consultations: readonly Consultation[],
  content: Content,
  mask: Mask,
  progress: (elementName: string) => void,
): Promise<SharePackage> {
  const built: SharePackage = {
    consultations: consultationEntries(consultations, content, mask),
    files: [],
    skipped: [],
  };
  const ranges = content.topographies ? commonRanges(consultations) : null;

  for (const [position, consultation] of consultations.entries()) {
    const figures = ranges ? figureElements(consultation, ranges, mask) : [];
    const attachments = filesToSend(consultation, content).map(attachmentElement);
    for (const { side, kind, label, name, capturedAt, prepare } of [...figures, ...attachments]) {
      const elementName = `${name} ${side} · ${consultation.item.label}`;
      progress(elementName);
      try {
        const { path, contentType, sizeBytes, sha256 } = await prepare();
        const identity = {
          clientId: crypto.randomUUID(),
          consultationId: consultationId(position),
          side,
          kind,
        };
        built.files.push({
          ...identity,
          label: sentCaption(label, mask),
          capturedAt,
          path,
          contentType,
          sizeBytes,
          sha256,
        });
      } catch (error) {
        built.skipped.push(joinPresent([elementName, errorText(error)], " : "));
      }
    }
  }
  return built;
}
