import { toRadians } from "@/domain/numbers";
import { blend, type Sag } from "./geometry";
import type { Profile } from "./profile";

/** The side of a lens that faces the cornea. */
export interface BackSurface {
  diameter: number;
  sag: Sag;
  /** The thickness that the design intends under its apex. */
  tltCentre: number;
  flat: Profile;
  steep: Profile;
  /** Of the flat meridian, in degrees. */
  axisDeg: number;
  /** Diameter of the flat meridian's optical zone. */
  opticalZone: number;
  /** The zone limits that pictures draw as circles. */
  zoneDiameters: readonly number[];
  /** Creases that may bear on the cornea between two rings of a map. */
  zoneRadii: readonly number[];
  /** Directions along which the lens is most likely to bear. */
  axes: readonly number[];
  /**
   * Set when `sag` blends `flat` and `steep` about this angle, in radians: a grid of samples can then read each
   * meridian once for each radius.
   */
  meridianAxis?: number;
}

/** The diameters at which a meridian's zones end within the lens, without repeats. */
export const zoneEnds = ({ curves }: Profile, diameter: number): number[] => [
  ...new Set(curves.map((curve) => curve.diameter).filter((end) => end > 0 && end <= diameter + 1e-9)),
];

export const principalAxes = (axisDeg: number): number[] => [toRadians(axisDeg), toRadians(axisDeg + 90)];

/** The surface that passes smoothly from a flat meridian to a steep one at a right angle to it. */
export function twoMeridianSurface(
  { diameter, axisDeg }: { diameter: number; axisDeg: number },
  flat: Profile,
  steep: Profile,
  tltCentre = 0,
): BackSurface {
  const axis = toRadians(axisDeg);
  return {
    diameter,
    sag: (theta, r) => blend(flat.sag(r), steep.sag(r), theta, axis),
    tltCentre,
    flat,
    steep,
    axisDeg,
    opticalZone: flat.curves[0].diameter,
    zoneDiameters: zoneEnds(flat, diameter),
    zoneRadii: [],
    axes: principalAxes(axisDeg),
    meridianAxis: axis,
  };
}

/** For designs that rest on the ends of their zones. */
export const bearingOnZoneEnds = (surface: BackSurface): BackSurface => ({
  ...surface,
  zoneRadii: [surface.flat, surface.steep].flatMap((profile) =>
    zoneEnds(profile, surface.diameter).map((end) => end / 2),
  ),
});
