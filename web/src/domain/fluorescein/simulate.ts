import type { BackSurface } from "./back-surface";
import { nerioAsSurface, solanceAsSurface } from "./designs/aspheric";
import { fourCurveSurface } from "./designs/four-curve";
import { gradedSurface } from "./designs/graded";
import { orthoKSurface } from "./designs/orthok";
import { torvekSurface } from "./designs/torvek";
import type { Sag } from "./geometry";
import { CENTRED, decentration, type Offset } from "./offset";
import { isOrthoK, type RigidSpec, type SimulationSpec } from "./spec";
import { type Grid, type TltMap, tear_layer_map } from "./tear-layer";

const RIGID_SURFACES: Record<RigidSpec["kind"], (spec: RigidSpec, r0s: number) => BackSurface> = {
  neriovantor: gradedSurface,
  "neriovantor-tor": gradedSurface,
  neriozym: gradedSurface,
  nerioas: nerioAsSurface,
  solanceds: fourCurveSurface,
  solanceti: fourCurveSurface,
  solanceas: solanceAsSurface,
  torvek: torvekSurface,
};

type Resolution = "fine" | "draft";

export const GRIDS: Record<Resolution, Grid> = {
  fine: { nTheta: 200, nR: 130 },
  draft: { nTheta: 120, nR: 72 },
};

/** The base curve across the lens axis: a design without a toric back has only one. */
const steepBaseCurve = ({ toric, p }: RigidSpec): number => (toric ? p.r0s : p.r0);

const surfaces = new WeakMap<SimulationSpec, BackSurface>();

/** The back surface of a lens; the same object each time for the same spec. */
export function backSurfaceOf(spec: SimulationSpec): BackSurface {
  const surface =
    surfaces.get(spec) ??
    (isOrthoK(spec) ? orthoKSurface(spec) : RIGID_SURFACES[spec.kind](spec, steepBaseCurve(spec)));
  surfaces.set(spec, surface);
  return surface;
}

/** The last map of each lens centred on a cornea: the picture that a screen shows first, and after a recentring. */
const centred = new WeakMap<BackSurface, { cornea: Sag; resolution: Resolution; map: TltMap }>();

/** The tear layer of a lens on a cornea. "draft" is for a lens in motion. */
export function simulate(
  spec: SimulationSpec,
  cornea: Sag,
  offset: Offset = CENTRED,
  resolution: Resolution = "fine",
): TltMap {
  const lens = backSurfaceOf(spec);
  const map = () => tear_layer_map(lens, cornea, { grid: GRIDS[resolution], offset });
  if (decentration(offset) !== 0) return map();
  const kept = centred.get(lens);
  if (kept?.cornea === cornea && kept.resolution === resolution) return kept.map;
  const made = map();
  centred.set(lens, { cornea, resolution, map: made });
  return made;
}

/** Half the width, in mm, of a picture that shows the lens with its halo and the whole iris. */
export const viewRadiusFor = (lensDiameter: number, hvid: number): number =>
  Math.max(lensDiameter / 2 + 1.2, hvid / 2 + 2.6);
