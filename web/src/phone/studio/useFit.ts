import { use, useEffect, useMemo, useState } from "react";
import {
  type Adjustments,
  adjustKeratometry,
  adjustOrthoK,
  cornea_from_points,
  DEFAULT_ADJUSTMENTS,
  isOrthoK,
  keratometryCornea,
  refusedCornea,
  type SimulationSpec,
  simulate,
  type TltMap,
} from "@/domain/fluorescein";
import { normalise_measures } from "@/domain/lens";
import { useLensMotion } from "@/views/fluorescein";
import { useTopographies } from "../data/useTopographies";
import { type FluoContext, OnScreen, usePhone } from "../navigation";
import { corneaOf } from "./eye-model";
import { readTopography } from "./read-topographies";

const BLINK_FRAME_MS = 40;

export type FitState = ReturnType<typeof useFit>;
/** A fit whose map is drawn. */
export type Fit = FitState & { map: TltMap };

export const isDrawn = (fit: FitState): fit is Fit => fit.map !== null;

/** A lens on an eye as the fitter tries it: on which cornea, where, optimised or not, and the map that results. */
export function useFit(lens: SimulationSpec, { eye, side, fileId }: FluoContext) {
  // The screen below has just read it, most often: the studio needs not wait to read it again.
  const [known] = useState(() => (fileId === undefined ? undefined : readTopography(fileId, side)));
  const [read] = useTopographies(usePhone().source, fileId && known === undefined ? [fileId] : [], side);
  const points = known === undefined ? read : known;
  const [useTopography, setUseTopography] = useState(true);
  const [adjustments, setAdjustments] = useState<Adjustments>(DEFAULT_ADJUSTMENTS);
  const [optimised, setOptimised] = useState(false);
  const [dragging, setDragging] = useState(false);
  const motion = useLensMotion(BLINK_FRAME_MS);
  const { offset, blinking, setBlinking } = motion;

  const onScreen = use(OnScreen);
  useEffect(() => {
    if (!onScreen) setBlinking(false);
  }, [onScreen, setBlinking]);

  const topography = points ? cornea_from_points(points) : null;
  const eyeSphere = normalise_measures(eye).sphere;
  const corrections = optimised ? adjustments : null;
  const shown = useMemo(() => {
    const conic = corneaOf(eye);
    // A keratometry that its fields refuse, kept from before or given so by the platform, is nobody's cornea.
    const refused = refusedCornea(conic);
    if (corrections && !isOrthoK(lens)) {
      const cornea = refused ? null : keratometryCornea(adjustKeratometry(conic, corrections));
      return { lens, measured: null, cornea, refused };
    }
    const measured = useTopography ? topography : null;
    return {
      lens: corrections && isOrthoK(lens) ? adjustOrthoK(lens, corrections, eyeSphere) : lens,
      measured,
      cornea: measured?.sag ?? (refused ? null : keratometryCornea(conic)),
      refused: measured ? null : refused,
    };
  }, [lens, eye, eyeSphere, corrections, topography, useTopography]);

  const quality = dragging || blinking || motion.moving ? "draft" : "fine";
  const map = useMemo(
    () => (shown.cornea ? simulate(shown.lens, shown.cornea, offset, quality) : null),
    [shown, offset, quality],
  );

  return {
    ...motion,
    map,
    /** Why nothing is simulated: the keratometry the map would rest on, refused by its fields. */
    refused: shown.refused,
    setDragging,
    /** The measured cornea, when the map rests on it. */
    measured: shown.measured,
    readingTopography: fileId !== undefined && points === undefined,
    hasTopography: topography !== null,
    useTopography,
    setUseTopography,
    /** Of the eye the lens is tried on: an ortho-K lens's power may follow it. */
    eyeSphere,
    adjustments,
    setAdjustments,
    optimised,
    setOptimised,
  };
}
