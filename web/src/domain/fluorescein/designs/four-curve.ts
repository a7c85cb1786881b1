import { edgeRadius } from "@/domain/lens";
import { clamp } from "@/domain/numbers";
import { type BackSurface, twoMeridianSurface } from "../back-surface";
import { joinCurves } from "../profile";
import type { RigidSpec } from "../spec";
import { interpolateClamped, tableOf } from "../tables";

const OPTICAL_ZONE_OFFSETS = tableOf(
  [7.5, 8, 8.5, 9, 9.5, 10, 10.5, 11],
  [-0.6, -1, -1.3, -1.4, -1.7, -2, -2.2, -2.4],
);
const FIRST_WIDTHS = tableOf([9, 9.5, 10, 10.5], [0.1, 0.2, 0.2, 0.3]);

/** NERIO DS, Solance DS and Solance TI: four spheres, each flatter than the last. */
export function fourCurveSurface({ p }: RigidSpec, r0s: number): BackSurface {
  const ozo = p.diameter + interpolateClamped(OPTICAL_ZONE_OFFSETS, p.diameter) + p.complOzoBack;
  const first = ozo + 2 * interpolateClamped(FIRST_WIDTHS, p.diameter) + p.complO1;
  const second = ozo + 2 * clamp(0.2 * p.diameter - 1.5, 0.3, 0.7) + p.complO2;
  const meridian = (r0: number) =>
    joinCurves([
      { radius: r0, diameter: ozo },
      { radius: r0 + 0.6 + p.complR1, diameter: first },
      { radius: r0 + 1.2 + p.complR2, diameter: second },
      { radius: edgeRadius(p.r0) + p.complR3 + (r0 - p.r0), diameter: p.diameter },
    ]);
  return twoMeridianSurface(p, meridian(p.r0), meridian(r0s));
}
