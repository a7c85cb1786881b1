// NERIO KERA, the keratoconus lens: one profile for each of four half-meridians, blended around it.

import { apicalRadiusThrough, pValueOf, pValueThrough } from "@/domain/lens";
import { clamp, roundHalfAway, toDegrees, toRadians } from "@/domain/numbers";
import { wrapAngle } from "@/domain/topography";
import { type BackSurface, zoneEnds } from "../back-surface";
import type { Sag } from "../geometry";
import { type Curve, joinCurves, type Profile } from "../profile";
import { toTwentieth } from "../start-values";

export interface KeraSettings {
  /** Apical radius at 0° and 180°. */
  R: number;
  /** Apical radius at 90°. */
  Rs: number;
  RQ4: number;
  diameter: number;
  /** Diameter of the optical zone. */
  dzo: number;
  /** Apical clearance, in µm. */
  tltC: number;
  /** Clearance added to that of every quadrant, in µm. */
  limbal: number;
  ecc0: number;
  ecc90: number;
  ecc180: number;
  eccQ4: number;
  /** Edge clearance of a quadrant, in µm. */
  deg0: number;
  deg90: number;
  deg180: number;
  degQ4: number;
  /** Direction of the fourth half-meridian, from 180° to 359°. */
  axeQ4: number;
  /** Width of the first peripheral zone at 0° and 180°. */
  w1F: number;
  /** Width of the first peripheral zone at 90° and on Q4. */
  w1S: number;
  /** Of the whole design, in degrees. */
  rotation: number;
}

type KeraRadii = Pick<KeraSettings, "R" | "Rs" | "RQ4">;

interface KeraProfile extends Profile {
  /** Clearance at the end of the optical zone, in µm. */
  tltFinZo: number;
}

export interface KeraSurface extends BackSurface {
  flat: KeraProfile;
}

/** Clearance over the landing conic at the end of each peripheral zone, in µm. */
const ZONE_LIFTS = [0, 10, 0, 10, 0, 120];

export function keraEccentricity(radius: number): number {
  const e = Math.max(0.45, -0.55 * radius + 4.8);
  return e === 1 ? 1.01 : e;
}

export const keraEccentricities = ({ R, Rs, RQ4 }: KeraRadii) => ({
  ecc0: keraEccentricity(R),
  ecc90: keraEccentricity(Rs),
  ecc180: keraEccentricity(R),
  eccQ4: keraEccentricity(RQ4),
});

export function alignKera(kFlat: number, kSteep: number): KeraRadii {
  const R = toTwentieth(kFlat);
  const Rs = roundHalfAway(R - Math.max(0, kFlat - kSteep), 2);
  return { R, Rs, RQ4: Rs };
}

/** The radii the panel takes, in mm: those the lens is drawn in, none too steep to span the optical zone. */
export const keraRadiusRange = (settings: Pick<KeraSettings, "dzo">) => ({
  min: Math.max(4.5, smallestKeraRadius(settings)),
  max: 11,
});

/** Each radius brought to the nearest that the panel takes with this optical zone. */
export function radiiWithin(radii: KeraRadii, settings: Pick<KeraSettings, "dzo">): KeraRadii {
  const { min, max } = keraRadiusRange(settings);
  const within = (radius: number) => clamp(radius, min, max);
  return { R: within(radii.R), Rs: within(radii.Rs), RQ4: within(radii.RQ4) };
}

const INITIAL_OPTIC_ZONE = 7;

export function initialKeraSettings(kFlat: number, kSteep: number): KeraSettings {
  const radii = radiiWithin(alignKera(kFlat, kSteep), { dzo: INITIAL_OPTIC_ZONE });
  return {
    ...radii,
    ...keraEccentricities(radii),
    diameter: 10.2,
    dzo: INITIAL_OPTIC_ZONE,
    tltC: 15,
    limbal: 1,
    deg0: 0,
    deg90: 0,
    deg180: 0,
    degQ4: 0,
    axeQ4: 270,
    w1F: 0.5,
    w1S: 0.6,
    rotation: 0,
  };
}

/** Unlike `conic_sag`, it stays at the rim of a conic that is too steep, as those of a cone can be. */
function boundedSag(radius: number, p: number, y: number): number {
  if (Math.abs(p) < 1e-9) return (y * y) / (2 * radius);
  return (radius - Math.sqrt(Math.max(radius * radius - p * y * y, 1e-12))) / p;
}

/** The curve of p-value `p` that deepens by `rise` between two distances from the axis. */
function curveRising(rise: number, from: number, to: number, p = 1): Curve {
  const [t2, inner, outer] = [rise ** 2, from ** 2, to ** 2];
  const square =
    (t2 ** 2 * p ** 2 + (inner + outer) ** 2 + 2 * t2 * (inner + outer) * p - 4 * inner * outer) / (4 * t2);
  return { radius: Math.sign(square) * Math.sqrt(Math.abs(square)), p, diameter: 2 * to, reversed: rise < 0 };
}

function edgeWidth(diameter: number): number {
  if (diameter > 10) return 0.5;
  return diameter < 9.4 ? 0.3 : 0.4;
}

/** The diameters of the panel's boxes are on tenths of a millimetre. */
const TENTH = 0.1;

/** The largest multiple of `grid` below `limit`. */
const below = (limit: number, grid: number, places: number): number =>
  roundHalfAway(Math.ceil(limit / grid - 1e-6) * grid - grid, places);

/** What the optical zone and the peripheral steps share of the diameter. */
const stepsRoom = ({ diameter, w1F, w1S }: Pick<KeraSettings, "diameter" | "w1F" | "w1S">): number =>
  diameter - 2 * edgeWidth(diameter) - 2 * Math.max(w1F, w1S);

/** No sphere spans a zone as wide as its diameter: the optical zone is narrower than twice the steepest radius. */
const steepestRadius = ({ R, Rs, RQ4 }: KeraRadii): number => Math.min(R, Rs, RQ4);

/**
 * The widest optical zone that leaves the four peripheral steps of every quadrant some width, and that the
 * radii can span: beyond it the steps would run backwards, or the sphere of a radius would not reach, and the
 * profile would describe no lens.
 */
export const widestKeraOpticZone = (settings: KeraSettings): number =>
  below(Math.min(stepsRoom(settings), 2 * steepestRadius(settings)), TENTH, 1);

/** The least radius, on hundredths, whose sphere spans the optical zone. */
export const smallestKeraRadius = ({ dzo }: Pick<KeraSettings, "dzo">): number => -below(-dzo / 2, 0.01, 2);

/**
 * The smallest diameter, not below `least`, from which every diameter up to `most` holds the lens's optical
 * zone. The edge widens at 9.4 and above 10 mm, so that a diameter can fail above one that holds it.
 */
export function smallestKeraDiameter(settings: KeraSettings, least: number, most: number): number {
  const holds = (tenths: number) =>
    below(stepsRoom({ ...settings, diameter: roundHalfAway(tenths * TENTH, 1) }), TENTH, 1) >=
    settings.dzo - 1e-9;
  const lowest = Math.round(least / TENTH);
  let tenths = Math.round(most / TENTH);
  while (tenths > lowest && holds(tenths - 1)) tenths--;
  return roundHalfAway(tenths * TENTH, 1);
}

interface Quadrant {
  radius: number;
  ecc: number;
  deg: number;
  w1: number;
}

/** The conic that the periphery follows: the cornea's up to `from`, lifted off it towards `to`. */
function landingConic({ radius, ecc, deg, w1 }: Quadrant, { dzo, tltC, limbal }: KeraSettings, to: number) {
  const touch = dzo / 2 + w1 / 3;
  const depth = boundedSag(radius, 1, touch) - tltC / 1000;
  const corneaP = pValueOf(ecc);
  const corneaRadius = (touch ** 2 + corneaP * depth ** 2) / (2 * depth);
  const from = dzo / 2 + w1;
  const fromSag = boundedSag(corneaRadius, corneaP, from);
  const toSag = boundedSag(corneaRadius, corneaP, to) - (deg + limbal) / 1000;
  const apical = apicalRadiusThrough(from, fromSag, to, toSag);
  const p = pValueThrough(apical, fromSag, from);
  return (y: number) => boundedSag(apical, p, y);
}

function keraProfile(quadrant: Quadrant, settings: KeraSettings): KeraProfile {
  const { radius, w1 } = quadrant;
  const optic = settings.dzo / 2;
  const rim = settings.diameter / 2;
  const edgeStart = rim - edgeWidth(settings.diameter);
  const step = (edgeStart - optic - w1) / 4;
  const ends = [...[0, 1, 2, 3, 4].map((i) => optic + w1 + i * step), rim];
  const landing = landingConic(quadrant, settings, edgeStart);
  const tltFinZo = (landing(optic) - boundedSag(radius, 1, optic)) * 1000 + settings.tltC;

  // The first zone leaves the optical zone along its tangent, which fixes its p-value.
  const firstRise = landing(ends[0]) - landing(optic) + tltFinZo / 1000;
  const firstP =
    (optic ** 2 - ends[0] ** 2 + Math.sqrt(4 * firstRise ** 2 * (radius ** 2 - optic ** 2))) / firstRise ** 2;
  const outer = ends.slice(1).map((end, i) => {
    const rise = landing(end) - landing(ends[i]) + (ZONE_LIFTS[i] - ZONE_LIFTS[i + 1]) / 1000;
    return curveRising(rise, ends[i], end);
  });

  const { curves, sag } = joinCurves([
    { radius, diameter: settings.dzo },
    curveRising(firstRise, optic, ends[0], firstP),
    ...outer,
  ]);
  return { curves, tltFinZo, sag: (r) => (r > rim + 1e-9 ? Number.NaN : sag(r)) };
}

/** `profiles` are in ascending order of their `axes`, in degrees, the first of which is 0. */
function blendAround(profiles: readonly Profile[], axes: readonly number[], rotation: number): Sag {
  return (theta, r) => {
    const direction = toDegrees(wrapAngle(theta - toRadians(rotation)));
    let i = axes.length - 1;
    while (i > 0 && direction < axes[i]) i--;
    const span = (axes[i + 1] ?? 360) - axes[i] || 360;
    const weight = 0.5 - 0.5 * Math.cos((Math.PI * (direction - axes[i])) / span);
    return (1 - weight) * profiles[i].sag(r) + weight * profiles[(i + 1) % profiles.length].sag(r);
  };
}

export function keraSurface(s: KeraSettings): KeraSurface {
  const profiles = [
    { radius: s.R, ecc: s.ecc0, deg: s.deg0, w1: s.w1F },
    { radius: s.Rs, ecc: s.ecc90, deg: s.deg90, w1: s.w1S },
    { radius: s.R, ecc: s.ecc180, deg: s.deg180, w1: s.w1F },
    { radius: s.RQ4, ecc: s.eccQ4, deg: s.degQ4, w1: s.w1S },
  ].map((quadrant) => keraProfile(quadrant, s));
  const zoneDiameters = zoneEnds(profiles[0], s.diameter);
  return {
    diameter: s.diameter,
    sag: blendAround(profiles, [0, 90, 180, s.axeQ4], s.rotation),
    tltCentre: s.tltC,
    flat: profiles[0],
    steep: profiles[1],
    axisDeg: s.rotation,
    opticalZone: s.dzo,
    zoneDiameters,
    zoneRadii: zoneDiameters.map((end) => end / 2),
    axes: [],
  };
}
