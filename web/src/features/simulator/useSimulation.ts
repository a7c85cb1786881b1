import { useMemo } from "react";
import {
  type Adjustments,
  adjustKeratometry,
  adjustOrthoK,
  backSurfaceOf,
  GRIDS,
  isOrthoK,
  keraSurface,
  keratometryCornea,
  type MeasuredCornea,
  principalAxes,
  refusedCornea,
  SIMULATOR_MODELS,
  type Trial,
  tear_layer_map,
  trialSpec,
} from "@/domain/fluorescein";
import type { LensMotion } from "@/views/fluorescein";
import { keraReadouts, lensReadouts } from "./readouts";

const RESTING_GRID = { nTheta: 240, nR: 160 };

/**
 * The maps of a trial: on the measured cornea when one is given, and optimised too when there are
 * adjustments, which an ortho-K lens takes as the engine would on an eye of `eyeSphere`. Surfaces outlive a
 * change of offset, so that moving the lens costs one draft map each.
 */
export function useSimulation(
  { model, settings, cornea: conic }: Trial,
  measured: MeasuredCornea | null,
  { offset, moving }: LensMotion,
  adjustments: Adjustments | null,
  eyeSphere: number | null,
) {
  const design = useMemo(() => {
    const spec = trialSpec(SIMULATOR_MODELS[model], settings);
    return spec ? { spec, lens: backSurfaceOf(spec) } : { spec, lens: keraSurface(settings.kera) };
  }, [model, settings]);
  const cornea = useMemo(() => measured?.sag ?? keratometryCornea(conic), [measured, conic]);

  const optimised = useMemo(() => {
    if (!adjustments) return null;
    const { spec, lens } = design;
    if (spec && isOrthoK(spec))
      return { lens: backSurfaceOf(adjustOrthoK(spec, adjustments, eyeSphere)), cornea };
    // The keratometry corrected, whatever the cornea of the trial: none from one that its fields refuse.
    return refusedCornea(conic)
      ? null
      : { lens, cornea: keratometryCornea(adjustKeratometry(conic, adjustments)) };
  }, [design, cornea, conic, adjustments, eyeSphere]);

  const options = useMemo(() => {
    const axes = model === "neriovantor" && !measured ? principalAxes(conic.axisFlat) : [];
    return { grid: moving ? GRIDS.draft : RESTING_GRID, offset, axes };
  }, [model, measured, conic, offset, moving]);

  const map = useMemo(() => tear_layer_map(design.lens, cornea, options), [design, cornea, options]);
  const optimisedMap = useMemo(
    () => optimised && tear_layer_map(optimised.lens, optimised.cornea, options),
    [optimised, options],
  );
  const readouts = design.spec ? lensReadouts(design.spec, map) : keraReadouts(design.lens, map);
  return { spec: design.spec, map, optimisedMap, readouts };
}
