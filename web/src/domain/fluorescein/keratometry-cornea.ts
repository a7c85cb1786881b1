import { CORNEA_FIELDS, conic_sag, type Keratometry, refusedMeasure } from "@/domain/lens";
import { toRadians } from "@/domain/numbers";
import { TURN } from "@/domain/topography";
import { blend, type Sag } from "./geometry";

/** A cornea described by its two principal meridians. */
export interface ConicCornea {
  kFlat: number;
  kSteep: number;
  /** Of the flat meridian, in degrees. */
  axisFlat: number;
  excFlat: number;
  excSteep: number;
}

/** Visible iris diameter drawn for an eye that has none measured. */
export const DEFAULT_HVID = 11.8;

/** Fills what was not measured from the other meridian, else from an average cornea. */
export const conicCorneaOf = (eye: Partial<Keratometry>): ConicCornea => ({
  kFlat: eye.kFlat ?? eye.kSteep ?? 7.8,
  kSteep: eye.kSteep ?? eye.kFlat ?? 7.6,
  axisFlat: eye.keratoAxis ?? 0,
  excFlat: eye.eccentricity ?? 0.5,
  excSteep: eye.steepEccentricity ?? eye.eccentricity ?? 0.5,
});

/**
 * Why no lens is to be simulated on this cornea: a radius, axis or eccentricity that its field would refuse as
 * typed, such as a K of 12 mm kept from before or given so by the platform. Null when each is within range.
 */
export function refusedCornea({ kFlat, kSteep, axisFlat, excFlat, excSteep }: ConicCornea): string | null {
  const keratometry = {
    kFlat,
    kSteep,
    keratoAxis: axisFlat,
    eccentricity: excFlat,
    steepEccentricity: excSteep,
  };
  return refusedMeasure(keratometry, CORNEA_FIELDS)?.problem ?? null;
}

export function keratometryCornea({ kFlat, kSteep, axisFlat, excFlat, excSteep }: ConicCornea): Sag {
  const axis = toRadians(axisFlat);
  /** The apical radius and p-value of the meridian at `theta`. */
  const conicAt = (theta: number) => {
    const flatShare = blend(1, 0, theta, axis);
    const e = excSteep + (excFlat - excSteep) * flatShare;
    return { radius: kSteep + (kFlat - kSteep) * flatShare, p: 1 - e * e };
  };
  const sag: Sag = (theta, r) => {
    const { radius, p } = conicAt(theta);
    return conic_sag(radius, p, r);
  };
  sag.overRings = (nTheta, radii) => {
    const depths = new Float64Array(nTheta * radii.length);
    // A row a call. A loop that runs long within one call has the engine stop there and compile its whole
    // function on the spot; a function called again and again is compiled beside the page as it goes on.
    for (let a = 0; a < nTheta; a++) {
      const { radius, p } = conicAt((TURN * a) / nTheta);
      conicRow(depths, a * radii.length, radius, p, radii);
    }
    return depths;
  };
  return sag;
}

/**
 * `conic_sag` written out for a row of `depths` from `start`, whose conic is the same at every radius: a map's
 * grid is read before the engine has made this loop fast, and there a call for each of its thousands of cells
 * counts.
 */
function conicRow(depths: Float64Array, start: number, radius: number, p: number, radii: ArrayLike<number>) {
  const parabolic = Math.abs(p) < 1e-9;
  const squared = radius * radius;
  for (let k = 0, i = start; k < radii.length; k++, i++) {
    const r = radii[k];
    const square = squared - p * r * r;
    depths[i] = parabolic
      ? (r * r) / (2 * radius)
      : square > 0
        ? (radius - Math.sqrt(square)) / p
        : Number.NaN;
  }
}
