import { hundredths } from "@/domain/numbers";
import { MIN_EFFECT } from "./difference";
import { DIRECTIONS, type EffectField } from "./orthok-field";
import { median, present, steps } from "./statistics";

/** The eight directions of the follow-up form, degrees. */
const SECTOR_AXES = [0, 45, 90, 135, 180, 225, 270, 315] as const;
export type SectorAxis = (typeof SECTOR_AXES)[number];

export type RingShape = "uniform" | "weaker" | "incomplete";

/** The ring of opposite change around a treatment zone. */
export interface TreatmentRing {
  shape: RingShape;
  /** Where it is weak. */
  axis?: SectorAxis;
  double: boolean;
  /** Median strength, D, always positive. */
  value: number;
}

/** The last angle of each sector, as the fitting guide draws them: they are not all as wide. */
const SECTOR_ENDS = [25, 64, 115, 154, 215, 244, 295];

export function sectorOf(degrees: number): SectorAxis {
  if (degrees >= 335) return 0;
  const sector = SECTOR_ENDS.findIndex((end) => degrees <= end);
  return sector < 0 ? 315 : SECTOR_AXES[sector];
}

interface Sample {
  radius: number;
  strength: number;
}

const WEAK_SHARE = 0.5;
const DIRECTIONS_A_SECTOR = DIRECTIONS.length / SECTOR_AXES.length;

/** How far beyond the zone's edge a direction must be measured for its ring to be judged, mm. */
const RING_REACH = 0.5;

/**
 * `field` is read around the zone's centre. "faint" when the ring is too faint; "unmeasured" when a whole
 * sector is not measured as far as the ring, as under an eyelid: what was not measured is not a weak ring.
 */
export function treatmentRing(
  field: EffectField,
  zoneRadius: number,
): TreatmentRing | "faint" | "unmeasured" {
  const radii = steps(0.7 * zoneRadius, zoneRadius + 2, 0.1);
  const reach = radii.filter((radius) => radius <= zoneRadius + RING_REACH + 1e-9).length - 1;
  const readings = DIRECTIONS.map((angle) => radii.map((radius) => field(angle, radius)));
  const sections = readings.map((effects) =>
    effects.flatMap((effect, at): Sample[] =>
      effect === null ? [] : [{ radius: radii[at], strength: -effect }],
    ),
  );
  const strengths = sections.map(strongestOf);
  const judged = SECTOR_AXES.map((_, sector) => {
    const own = strengths.filter(
      (_, at) =>
        Math.round(at / DIRECTIONS_A_SECTOR) % SECTOR_AXES.length === sector && readings[at][reach] !== null,
    );
    return median(own);
  });
  const sectors = present(judged);
  if (sectors.length < judged.length) return "unmeasured";
  const value = median(sectors) ?? 0;
  if (hundredths(value) < MIN_EFFECT) return "faint";
  const double = sections.filter(hasTwoCrests).length >= DIRECTIONS.length / 2;
  return { ...shapeOf(sectors, WEAK_SHARE * value), double, value };
}

const strongestOf = (section: readonly Sample[]) => Math.max(0, ...section.map(({ strength }) => strength));

function shapeOf(sectors: readonly number[], weakBelow: number): Pick<TreatmentRing, "shape" | "axis"> {
  const isWeak = (sector: number) => sectors[sector % sectors.length] < weakBelow;
  const firstStrong = sectors.findIndex((_, sector) => !isWeak(sector));
  const gaps: number[][] = [];
  for (let sector = firstStrong + 1; sector < firstStrong + sectors.length; sector++) {
    if (!isWeak(sector)) continue;
    if (!isWeak(sector - 1)) gaps.push([]);
    gaps[gaps.length - 1].push(sector % sectors.length);
  }
  if (gaps.length === 0) return { shape: "uniform" };
  if (gaps.length === 1)
    return { shape: "incomplete", axis: SECTOR_AXES[gaps[0][(gaps[0].length - 1) >> 1]] };
  return { shape: "weaker", axis: SECTOR_AXES[sectors.indexOf(Math.min(...sectors))] };
}

/** Two marked crests at least 0.6 mm apart, with a trough under half of the lower one between them. */
function hasTwoCrests(section: readonly Sample[]): boolean {
  const strongest = strongestOf(section);
  if (strongest < MIN_EFFECT) return false;
  const crests = section.filter(
    ({ strength }, at) =>
      strength >= 0.4 * strongest &&
      strength >= section[at - 1]?.strength &&
      strength > section[at + 1]?.strength,
  );
  const areApart = (inner: Sample, outer: Sample) =>
    hundredths(outer.radius - inner.radius) >= 0.6 &&
    section.some(
      ({ radius, strength }) =>
        radius > inner.radius &&
        radius < outer.radius &&
        strength < Math.min(inner.strength, outer.strength) / 2,
    );
  return crests.some((inner) => crests.some((outer) => areApart(inner, outer)));
}
