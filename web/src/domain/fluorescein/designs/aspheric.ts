import { asphericRadius, ECCENTRICITY_BY_BASE_CURVE } from "@/domain/lens";
import { roundHalfAway } from "@/domain/numbers";
import { type BackSurface, twoMeridianSurface } from "../back-surface";
import { type Curve, joinCurves } from "../profile";
import type { RigidSettings, RigidSpec } from "../spec";
import { atOrBelow, closeTo, interpolateClamped, type Table, tableOf } from "../tables";

/** A value for every tenth of a millimetre from 8.5 to 11.5, on straight lines between the given ones. */
const everyTenth = (corners: Table): Table =>
  Array.from({ length: 31 }, (_, i) => roundHalfAway(8.5 + i / 10, 1)).map((diameter) => [
    diameter,
    interpolateClamped(corners, diameter),
  ]);

const DT_OPTICAL_ZONES = everyTenth(tableOf([8.5, 9, 10.5, 11.5], [7.6, 7.7, 8.2, 8.3]));
const BITO_OPTICAL_ZONES = everyTenth(tableOf([8.5, 9, 10.5, 11], [7.6, 7.7, 8.2, 8.3]));

/** The conic of eccentricity `e` that has the slope of the sphere `radius` at the diameter `from`. */
const tangentConic = (radius: number, e: number, from: number, diameter: number): Curve => ({
  radius: asphericRadius(radius, e, from),
  p: 1 - e ** 2,
  diameter,
});

function extraLargeCurves(r0: number, diameter: number): Curve[] {
  const e = closeTo(ECCENTRICITY_BY_BASE_CURVE, r0) ?? 0.9;
  return [
    { radius: r0, diameter: diameter - 3 },
    tangentConic(r0, e, diameter - 3, diameter - 1),
    tangentConic(r0 + 1.5, e, diameter - 1, diameter),
  ];
}

const bicurve = (r0: number, diameter: number, opticalZones: Table): Curve[] => [
  { radius: r0, diameter: closeTo(opticalZones, diameter) ?? diameter - 2.3 },
  { radius: r0 + 0.9, diameter },
];

export function nerioAsSurface({ variant, p }: RigidSpec, r0s: number): BackSurface {
  const meridian = (r0: number) =>
    joinCurves(
      variant === "xl" || variant === "xlte"
        ? extraLargeCurves(r0, p.diameter)
        : bicurve(r0, p.diameter, variant === "bito" ? BITO_OPTICAL_ZONES : DT_OPTICAL_ZONES),
    );
  return twoMeridianSurface(p, meridian(p.r0), meridian(r0s));
}

export const solanceAsEccentricity = (r0: number, { complDeg }: RigidSettings): number =>
  atOrBelow(ECCENTRICITY_BY_BASE_CURVE, r0) + (2 * complDeg) / 100;

export function solanceAsSurface({ p }: RigidSpec, r0s: number): BackSurface {
  const meridian = (r0: number) =>
    joinCurves([
      { radius: r0, diameter: r0 - 1 },
      tangentConic(r0, solanceAsEccentricity(r0, p), r0 - 1, p.diameter - 0.6),
      { radius: 10 + p.complDeg / 1000, diameter: p.diameter },
    ]);
  return twoMeridianSurface(p, meridian(p.r0), meridian(r0s));
}
