import { conic_sag } from "@/domain/lens";
import { sphere_through } from "./geometry";

/** A ring of a lens's back surface, cut from a conic centred on the lens axis. */
export interface Curve {
  /** Infinite for a plane. */
  radius: number;
  /** 1, a sphere, when absent. */
  p?: number;
  /** The diameter at which the zone ends. */
  diameter: number;
  /** The zone climbs back towards the apex: its conic is turned over. */
  reversed?: boolean;
}

/** One meridian of a back surface. */
export interface Profile {
  /** The optical zone first, then outwards. */
  curves: readonly Curve[];
  sag: (r: number) => number;
}

/**
 * Joins curves end to end into a continuous meridian. A curve that ends no farther than the one
 * before it takes no room, and the outermost one continues past its end.
 */
export function joinCurves(curves: readonly Curve[]): Profile {
  const zones: { radius: number; p: number; end: number; direction: number; shift: number }[] = [];
  const sagIn = ({ radius, p, direction, shift }: (typeof zones)[number], r: number) =>
    shift + direction * conic_sag(radius, p, r);

  let start = 0;
  let startSag = 0;
  for (const { radius, p = 1, diameter, reversed } of curves) {
    const end = diameter / 2;
    if (zones.length > 0 && end <= start) continue;
    const direction = reversed ? -1 : 1;
    const zone = { radius, p, end, direction, shift: startSag - direction * conic_sag(radius, p, start) };
    zones.push(zone);
    start = end;
    startSag = sagIn(zone, end);
  }

  return {
    curves,
    sag(r) {
      let i = 0;
      while (i < zones.length - 1 && r > zones[i].end) i++;
      return sagIn(zones[i], r);
    },
  };
}

/** A meridian designed backwards, from the tear layer wanted over a reference cornea. */
export interface TearLayerDesign {
  opticalZone: Curve;
  reference: { radius: number; p: number };
  tltCentre: number;
  /** From the optical zone outwards: each zone's width and the thickness at its outer end. */
  zones: readonly (readonly [width: number, tlt: number])[];
}

/** Gives each peripheral zone the sphere that leaves the wanted thickness at its end. */
export function profileFromTearLayer({ opticalZone, reference, tltCentre, zones }: TearLayerDesign): Profile {
  const curves = [opticalZone];
  let end = opticalZone.diameter / 2;
  let from = { r: end, sag: conic_sag(opticalZone.radius, opticalZone.p ?? 1, end) };
  for (const [width, tlt] of zones) {
    end += width;
    const sag = conic_sag(reference.radius, reference.p, end) + (tltCentre - tlt) / 1000;
    const radius = sphere_through(from.r, from.sag, end, sag);
    curves.push({ radius, diameter: 2 * end, reversed: sag < from.sag });
    if (end > from.r) from = { r: end, sag };
  }
  return joinCurves(curves);
}
