import { hundredths } from "@/domain/numbers";
import { fitOutline } from "./circle-fit";
import { asTreatmentZone, MIN_EFFECT, type TreatmentZone } from "./difference";
import { CORNEAL_CENTRE, DIRECTIONS, type EffectField, pointToward } from "./orthok-field";
import type { Disc, Position } from "./points";
import { crossing, mean, median, present, steps } from "./statistics";

export interface Island {
  /** "under": the centre is less treated than the zone around it. */
  kind: "under" | "over";
  amplitude: number;
  diameter: number;
}

/** What the median effect, ring by ring around the zone's centre, says of the zone. Effects in D. */
export interface ZoneProfile {
  /** Mean within 0.5 mm. */
  centre: number;
  /** Mean within 1 mm. */
  centralEffect: number | null;
  strongest: number;
  island: Island | null;
}

interface Level {
  radius: number;
  effect: number;
}

const WALK_STEP = 0.05;
const PROFILE_STEP = 0.1;
const ISLAND_THRESHOLD = 0.75;
const OPTICAL_SHARE = 0.75;

/** The circle through the radius that `radiusToward` finds in each direction from `centre`. */
function outlineAround(centre: Position, radiusToward: (angle: number) => number | null): Disc | null {
  return fitOutline(
    DIRECTIONS.map((angle) => {
      const radius = radiusToward(angle);
      return radius === null ? null : pointToward(centre, angle, radius);
    }),
  );
}

/** Where the effect, read from the corneal centre outward, falls back to zero after its peak. */
export function treatmentZone(field: EffectField, coverage: number): TreatmentZone | null {
  const radii = steps(0.3, Math.min(coverage, 4.5), WALK_STEP);
  const peakSearch = steps(0.3, Math.min(coverage, 3.5), WALK_STEP).length;
  const edgeToward = (angle: number) => {
    const effects = radii.map((radius) => field(angle, radius));
    let inner = Math.max(...present(effects.slice(0, peakSearch)));
    if (hundredths(inner) < MIN_EFFECT) return null;
    for (let at = effects.indexOf(inner) + 1; at < radii.length; at++) {
      const outer = effects[at];
      if (outer === null) return null;
      if (outer <= 0) return crossing(radii[at - 1], inner, radii[at], outer);
      inner = outer;
    }
    return null;
  };
  return asTreatmentZone(outlineAround(CORNEAL_CENTRE, edgeToward));
}

/** `field` is read around the zone's centre. */
export function zoneProfile(field: EffectField, zoneRadius: number): ZoneProfile {
  const profile = steps(0, zoneRadius, PROFILE_STEP).flatMap((radius): Level[] => {
    const effects = present(DIRECTIONS.map((angle) => field(angle, radius)));
    const effect = effects.length >= DIRECTIONS.length / 2 ? median(effects) : null;
    return effect === null ? [] : [{ radius: hundredths(radius), effect }];
  });
  const levels = (from: number, to: number) => profile.filter(({ radius }) => radius >= from && radius <= to);
  const effects = (from: number, to: number) => levels(from, to).map(({ effect }) => effect);

  const reach = Math.max(0.8, 0.6 * zoneRadius);
  const centre = mean(effects(0, 0.5)) ?? 0;
  const around = Math.max(...effects(0.5, reach), centre);
  const middle = mean(effects(0.8, Math.min(1.5, reach))) ?? around;
  const island = (kind: Island["kind"], surround: number): Island | null => {
    const sign = kind === "under" ? 1 : -1;
    const amplitude = sign * (surround - centre);
    if (hundredths(amplitude) < ISLAND_THRESHOLD) return null;
    return { kind, amplitude, diameter: 2 * firstReach(levels(0, reach), (centre + surround) / 2, sign) };
  };
  return {
    centre,
    centralEffect: mean(effects(0, 1)),
    strongest: Math.max(0, ...effects(0, reach)),
    island: island("under", around) ?? island("over", middle),
  };
}

/** The radius where a profile first rises (sign 1) or falls (sign -1) to `level`. */
function firstReach(profile: readonly Level[], level: number, sign: number): number {
  const at = profile.findIndex(({ effect }) => sign * (effect - level) >= 0);
  if (at <= 0) return 0;
  return crossing(
    profile[at - 1].radius,
    profile[at - 1].effect,
    profile[at].radius,
    profile[at].effect,
    level,
  );
}

/** Where the effect, read from the zone's edge inward, reaches three quarters of its strongest. */
export function opticalZone(field: EffectField, zone: Disc, strongest: number): Disc | null {
  if (hundredths(strongest) < MIN_EFFECT) return null;
  const level = OPTICAL_SHARE * strongest;
  const radii = steps(zone.diameter / 2, 0, -WALK_STEP);
  return outlineAround(zone.center, (angle) => {
    let outer: number | null = null;
    for (const radius of radii) {
      const effect = field(angle, radius);
      if (effect !== null && effect >= level) {
        return outer === null ? radius : crossing(radius + WALK_STEP, outer, radius, effect, level);
      }
      outer = effect;
    }
    return null;
  });
}
