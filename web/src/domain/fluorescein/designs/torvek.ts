import { progressiveMeridian } from "@/domain/lens";
import { type BackSurface, twoMeridianSurface } from "../back-surface";
import { joinCurves } from "../profile";
import type { RigidSpec } from "../spec";

/** TORVEK: three conics. */
export function torvekSurface({ p, toric }: RigidSpec, r0s: number): BackSurface {
  const meridian = (r0: number, complement: number) => {
    const { r, excr, diam } = progressiveMeridian(r0, complement, p.diameter);
    return joinCurves(r.map((radius, i) => ({ radius, p: 1 - excr[i] ** 2, diameter: diam[i] })));
  };
  const flat = meridian(p.r0, p.complExcR1);
  return twoMeridianSurface(p, flat, toric ? meridian(r0s, p.complExcR1s) : flat);
}
