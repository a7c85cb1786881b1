import { backSurfaceOf } from "@/domain/fluorescein";
import { SIDES, type Side } from "@/domain/side";
import type { Points } from "@/domain/topography";
import { type EyeRecord, eyeOf, type FileView } from "@/domain/visits";
import { type EyePictures, prepareTearLayer } from "@/views/fluorescein";
import type { PhoneDataSource } from "../data/data-source";
import type { Step } from "../kit/ahead";
import { presentationPictureSize } from "../patient/PatientPresentation";
import { hvidOf, lensOf } from "../studio/eye-model";
import {
  type Miniature,
  miniatureMap,
  miniaturePictures,
  paintMiniatureAhead,
} from "../studio/FluoMiniature";
import { studioFrame } from "../studio/StudioCanvas";
import { studioPictureSize } from "../studio/StudioScreen";
import { unpackDifference } from "../topography/difference";
import { prepareThumbnail } from "../topography/thumbnail";
import { lensCardMiniature } from "./EyeCards";

/** The files whose lens cards were painted ahead, and the width of the screen they were painted for. */
const paintedAhead = new WeakMap<FileView, number>();

/**
 * What the screen of a wearer makes first when it opens on their latest file: the file, each eye's topography
 * and each eye's lens card picture, painted once for a file and a width. Only the demonstration's files, which
 * are made up here, are read on a guess. A platform's first wearer read ahead made the opening of the wearer
 * chosen no quicker, and at times slower, since both were then read at once.
 */
export function wearerScreenSteps(source: PhoneDataSource, wearerId: string, viewportWidth: number): Step[] {
  if (source.kind !== "demo") return [];
  let file: FileView | null = null;
  /** A step on the lens card of an eye of the file, once read; nothing for an eye without one. */
  const onMiniature =
    (side: Side, act: (miniature: Miniature) => unknown): Step =>
    () => {
      if (!file || paintedAhead.get(file) === viewportWidth) return;
      const eye = eyeOf(file.eyes, side);
      const miniature = eye && lensCardMiniature(eye, viewportWidth);
      return miniature && act(miniature);
    };
  return [
    async () => {
      const latest = (await source.getWearer(wearerId)).files.at(-1);
      if (latest) file = await source.getFile(latest.id);
    },
    ...SIDES.map((side) => () => file && source.getTopography(file.fileId, side)),
    ...SIDES.flatMap((side): Step[] => {
      let pictures: EyePictures | null = null;
      return [
        onMiniature(side, ({ lens, eye }) => miniatureMap(lens, eye)),
        // The lens's places first, then the eye's layers: each within a step of its own.
        onMiniature(side, (miniature) => paintMiniatureAhead(miniature, null)),
        onMiniature(side, async (miniature) => {
          pictures = await miniaturePictures(miniature);
        }),
        onMiniature(side, (miniature) => paintMiniatureAhead(miniature, pictures)),
      ];
    }),
    () => file && paintedAhead.set(file, viewportWidth),
  ];
}

/**
 * What the screens opened from a file's page make first, of what is quick to make: the maps of the patient
 * presentation, on the eye that it tells of, in the file and those before it, and the change from the first to
 * the file's where it was worked out ahead; then the places of the pixels of each eye's studio picture. Working
 * out a change, or the studio's measured cornea and map, takes longer and is left to the screens. Of a
 * platform's files, only the topographies that the source kept are taken: none is read on a guess.
 */
export function fileScreensSteps(
  source: PhoneDataSource,
  {
    fileIds,
    eyes,
    presented,
  }: { fileIds: readonly string[]; eyes: Record<Side, EyeRecord>; presented: Side },
  viewportWidth: number,
): Step[] {
  const maps: Points[] = [];
  return [
    ...fileIds.map((id) => async () => {
      const points = source.lastRead
        ? source.lastRead.topography(id, presented)
        : await source.getTopography(id, presented);
      if (points) maps.push(points);
    }),
    () => maps.length > 1 && unpackDifference(maps[0], maps[maps.length - 1]),
    // Where the pixels of its first map fall, which depends on the screen alone.
    () => prepareThumbnail({ size: presentationPictureSize(viewportWidth), pixelRatio: devicePixelRatio }),
    ...SIDES.map((side) => () => {
      const lens = lensOf(eyes[side]);
      if (!lens) return;
      const { diameter } = backSurfaceOf(lens);
      const frame = studioFrame(studioPictureSize(viewportWidth), diameter, hvidOf(eyes[side]));
      prepareTearLayer(diameter / 2, frame, true);
    }),
  ];
}
