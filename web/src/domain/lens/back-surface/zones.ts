import { conic_sag, eccentricityOf } from "./conic";
import type { FluoMeridian } from "./meridian";

/** A design given by the tear layer it leaves over a reference cornea. Lengths in mm, tear layers in µm. */
export interface ZoneLayout {
  r0: number;
  /** The p-value of the central zone: a sphere unless given. */
  p0?: number;
  opticalZone: number;
  /** Of the zones after the central one. */
  widths: number[];
  /** One for every zone, the central one included. */
  tltr: number[];
  tltCentre: number;
  cr: number;
  pe: number;
}

/** Gives each zone after the central one the sphere that reaches its tear layer where it ends. */
export function closeZones(layout: ZoneLayout): FluoMeridian {
  const { r0, p0 = 1, opticalZone, widths, tltr, tltCentre, cr, pe } = layout;
  const r = [r0];
  const diam = [opticalZone];
  let sag = conic_sag(r0, p0, opticalZone / 2);

  widths.forEach((width, previous) => {
    const end = diam[previous] + 2 * width;
    const endSag = conic_sag(cr, pe, end / 2) + tltCentre / 1000 - tltr[previous + 1] / 1000;
    const drop = endSag - sag;
    const chord = Math.sqrt(drop ** 2 + width ** 2);
    const toAxis = (diam[previous] / 2 + width / 2) / Math.cos(Math.PI / 2 - Math.asin(drop / chord));
    r.push(Math.sqrt(toAxis ** 2 + (chord / 2) ** 2));
    diam.push(end);
    sag = endSag;
  });
  return { r, excr: [eccentricityOf(p0), ...widths.map(() => 0)], diam, w: [-1, ...widths], tltr, cr, pe };
}
