import { round_to_decimals } from "../record/rounding";
import { conic_sag, eccentricityOf, pValueOf, pValueThrough } from "./conic";
import type { FluoMeridian } from "./meridian";
import { closeZones } from "./zones";

/** One meridian of an ortho-K lens: the cornea it is fitted to, and the change of power it aims at. */
export interface OrthoKMeridian {
  cr: number;
  pe: number;
  /** Dioptres, negative for a myopia. */
  target: number;
  opticalZone: number;
  diameter: number;
}

/** Micrometres of tears under the apex of a lens that flattens the cornea. */
export const APICAL_TEAR_LAYER = 8;

export function myopicZones(meridian: OrthoKMeridian, tltCentre: number): FluoMeridian {
  const { cr, pe, target, opticalZone, diameter } = meridian;
  const alignment = ((diameter - opticalZone) / 2 - 0.7 - 0.4 - 0.12 - 0.12) / 2;
  return closeZones({
    r0: 0.22 * -target + 0.19 + cr,
    opticalZone,
    widths: [0.7, 0.12, alignment, alignment, 0.12, 0.4],
    tltr: [-1, 0, 0, 30, 0, 0, 90],
    tltCentre,
    cr,
    pe,
  });
}

/** The tear layer, in micrometres, where the reservoir zone of a Duruzuzodo lens ends. */
export function reservoirTearLayer({ cr, pe, target, opticalZone }: OrthoKMeridian): number {
  const y = (opticalZone + 2) / 2;
  const extra = target < -5 ? 0 : -0.4464 * target ** 2 - 3.4821 * -target + 29.464;
  return (
    (conic_sag(cr, pe, y) - conic_sag(cr + 0.19 - 0.22 * target, 1, y)) * 1000 + APICAL_TEAR_LAYER + extra
  );
}

export function duruzuzodoZones(meridian: OrthoKMeridian, reservoirComplement: number): FluoMeridian {
  const { cr, pe, target, opticalZone, diameter } = meridian;
  const alignment = ((diameter - opticalZone) / 2 - 1 - 0.7 - 0.15 - 0.4 - 0.15) / 2;
  return closeZones({
    r0: cr - 0.2 * target,
    opticalZone,
    widths: [1, 0.7, 0.15, alignment, alignment, 0.15, 0.4],
    tltr: [-1, reservoirTearLayer(meridian) + reservoirComplement, 0, 0, 30, 0, 0, 90],
    tltCentre: APICAL_TEAR_LAYER,
    cr,
    pe,
  });
}

/** The hyperopic geometry works on a cornea whose radius and eccentricity are rounded to a hundredth. */
function hyperopicCentre(meridian: OrthoKMeridian) {
  const cr = round_to_decimals(meridian.cr, 2);
  const pe = pValueOf(round_to_decimals(eccentricityOf(meridian.pe), 2));
  return { cr, pe, r0: cr - 0.2 * meridian.target - 0.2 * (meridian.target < 0 ? -1 : 1) };
}

export function hyperopicTearLayer(meridian: OrthoKMeridian): number {
  if (meridian.target < 0) return APICAL_TEAR_LAYER;
  const { cr, pe, r0 } = hyperopicCentre(meridian);
  const y = meridian.opticalZone / 3;
  return (conic_sag(r0, 1, y) - conic_sag(cr, pe, y)) * 1000;
}

export function hyperopicZones(meridian: OrthoKMeridian, tltCentre: number): FluoMeridian {
  const { cr, pe, r0 } = hyperopicCentre(meridian);
  const { opticalZone, diameter } = meridian;
  const periphery = diameter - opticalZone;
  const edge = periphery / 10;
  const wide = (periphery - 2 * edge) / 10;
  const narrow = (periphery - 2 * edge) / 20;
  return closeZones({
    r0,
    p0: pValueThrough(r0, conic_sag(cr, pe, opticalZone / 2) + tltCentre / 1000, opticalZone / 2),
    opticalZone,
    widths: [wide, wide, narrow, wide, wide, narrow, edge],
    tltr: [-1, tltCentre, 0, 0, 22, 0, 0, 90],
    tltCentre,
    cr,
    pe,
  });
}
