import type { BackSurface, Sag } from "@/domain/fluorescein";
import { smoothstep, toRadians } from "@/domain/numbers";

const SAMPLES = 220;
/** How much cornea shows on each side of the lens, in mm. */
const MARGIN = 1.6;
const LIFT_MM = 1.4;

/** One point of the flat meridian. Depths are in mm below the apex. */
export interface SectionSample {
  x: number;
  cornea: number;
  /** How much deeper the cornea lies once it is remodelled. */
  treatment: number;
  /** Null beside the lens. */
  lens: number | null;
}

/** A cut through the lens and the cornea along the flat meridian, for a correction in dioptres. */
export function nightSection(lens: BackSurface, cornea: Sag, correction: number): SectionSample[] {
  const [radius, zone] = [lens.diameter / 2, lens.opticalZone / 2];
  const depth = (lens.opticalZone ** 2 * correction) / 3 / 1000;
  return Array.from({ length: SAMPLES }, (_, index) => {
    const x = (radius + MARGIN) * ((2 * index) / (SAMPLES - 1) - 1);
    const [theta, r] = [toRadians(lens.axisDeg + (x < 0 ? 180 : 0)), Math.abs(x)];
    const flattened = Math.max(0, 1 - (r / zone) ** 2);
    const ring = 0.35 * Math.exp(-((r - zone - 0.55) ** 2) / (2 * 0.35 ** 2));
    return {
      x,
      cornea: cornea(theta, r),
      treatment: depth * (flattened - ring),
      lens: r <= radius ? lens.sag(theta, r) : null,
    };
  }).filter((sample) => Number.isFinite(sample.cornea));
}

export interface NightMoment {
  period: "bedtime" | "night" | "morning";
  /** From 0 to 1. */
  remodelling: number;
  /** How far the lens is above its resting place, in mm. */
  lift: number;
  visibility: number;
}

/** The lens is put on, works, and is taken off, as `phase` goes from 0 to 1. */
export function nightMoment(phase: number): NightMoment {
  const removal = smoothstep(0.62, 0.74, phase);
  const awake = phase < 0.12 ? "bedtime" : "morning";
  return {
    period: phase >= 0.12 && phase < 0.68 ? "night" : awake,
    remodelling: smoothstep(0.12, 0.62, phase),
    lift: LIFT_MM * (1 - smoothstep(0, 0.12, phase) + removal),
    visibility: 1 - removal,
  };
}
