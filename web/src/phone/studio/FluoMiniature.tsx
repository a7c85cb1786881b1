import { useMemo } from "react";
import { CENTRED, type Offset, type SimulationSpec, simulate, type TltMap } from "@/domain/fluorescein";
import type { EyeRecord } from "@/domain/visits";
import { type EyePictures, eyePicturesOf, FluoCanvas, type Frame, paintFluo } from "@/views/fluorescein";
import { hvidOf, keratometryCorneaOf } from "./eye-model";

interface FluoMiniatureProps {
  lens: SimulationSpec;
  eye: EyeRecord;
  /** In CSS pixels. */
  size: number;
  /** In mm. */
  viewRadius: number;
  offset?: Offset;
}

const frameOf = (size: number, viewRadius: number): Frame => ({ size, scale: size / 2 / viewRadius });

const STYLE = { borderRadius: "50%", flex: "none" };

/** The map of a lens on the cornea of the eye's keratometry, as a miniature shows it. */
export const miniatureMap = (lens: SimulationSpec, eye: EyeRecord, offset = CENTRED): TltMap =>
  simulate(lens, keratometryCorneaOf(eye), offset, "draft");

/** A round picture of a lens on the cornea of the eye's keratometry. */
export function FluoMiniature({ lens, eye, size, viewRadius, offset = CENTRED }: FluoMiniatureProps) {
  const map = useMemo(() => miniatureMap(lens, eye, offset), [lens, eye, offset]);
  return (
    <FluoCanvas map={map} frame={frameOf(size, viewRadius)} hvid={hvidOf(eye)} guides={false} style={STYLE} />
  );
}

/** A centred miniature. */
export type Miniature = Omit<FluoMiniatureProps, "offset">;

/** The eye's pictures as a centred `FluoMiniature` draws them. */
export const miniaturePictures = ({ eye, size, viewRadius }: Miniature): Promise<EyePictures | null> =>
  eyePicturesOf(frameOf(size, viewRadius), hvidOf(eye));

/**
 * Paints a centred `FluoMiniature` into a canvas of no page, with the eye's pictures once loaded, so that the
 * screen that shows it finds at hand what it would make first.
 */
export function paintMiniatureAhead(
  { lens, eye, size, viewRadius }: Miniature,
  pictures: EyePictures | null,
) {
  const map = miniatureMap(lens, eye);
  paintFluo(
    document.createElement("canvas"),
    { map, frame: frameOf(size, viewRadius), hvid: hvidOf(eye), guides: false },
    pictures,
  );
}
