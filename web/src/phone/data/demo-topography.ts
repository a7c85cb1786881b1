import { roundHalfAway, smoothstep, toRadians } from "@/domain/numbers";
import { fromPolar, type PivotPoint, type Points, type Position, TURN } from "@/domain/topography";

export interface DemoCornea {
  kFlat: number;
  kSteep: number;
  axisDeg: number;
  /** Eccentricity. */
  e: number;
}

/** What nights in an ortho-K lens have done to a cornea. */
export interface TreatmentEffect {
  /** In dioptres. */
  flattening: number;
  zoneRadius: number;
  shift?: Position;
}

const MERIDIANS = 128;
const RINGS = 23;
const RING_STEP = 0.2;
const INTEGRATION_STEP = 0.01;
const KERATOMETRIC_FACTOR = 337.5;
/** From the lowest to the highest reading of one curvature, in dioptres. */
const NOISE = 0.12;

/** Numbers from 0 to 1, always the same for one text. */
function seededRandom(text: string): () => number {
  let state = 7;
  for (let at = 0; at < text.length; at++) state = (state * 31 + text.charCodeAt(at)) % 2 ** 32;
  return () => {
    state = (state * 1664525 + 1013904223) % 2 ** 32;
    return state / 2 ** 32;
  };
}

/** A flattened centre, and the steeper ring around it. */
function treatmentAt(x: number, y: number, { flattening, zoneRadius, shift }: TreatmentEffect): number {
  const distance = Math.sqrt((x - (shift?.x ?? 0)) ** 2 + (y - (shift?.y ?? 0)) ** 2);
  const centre = 1 - smoothstep(zoneRadius - 0.45, zoneRadius + 0.25, distance);
  const ring = 0.55 * Math.exp(-((distance - (zoneRadius + 0.75)) ** 2) / (2 * 0.38 ** 2));
  return flattening * (ring - centre);
}

/** The power along one meridian, by the distance from the centre. */
function powerAlong(theta: number, { kFlat, kSteep, axisDeg, e }: DemoCornea, effect?: TreatmentEffect) {
  const apical = (kFlat + kSteep) / 2 + ((kFlat - kSteep) / 2) * Math.cos(2 * (theta - toRadians(axisDeg)));
  const { x, y } = fromPolar(theta, 1);
  return (rho: number) =>
    KERATOMETRIC_FACTOR / Math.sqrt(apical ** 2 + (e * rho) ** 2) +
    (effect ? treatmentAt(x * rho, y * rho, effect) : 0);
}

/** What a topographer would measure on this cornea. `seed` fixes its noise. */
export function demoTopography(seed: string, cornea: DemoCornea, effect?: TreatmentEffect): Points {
  const steps = demoTopographySteps(seed, cornea, effect);
  let step = steps.next();
  while (!step.done) step = steps.next();
  return step.value;
}

/** The same, made a meridian at each step, so that it can be spread over moments when the page is idle. */
export function* demoTopographySteps(
  seed: string,
  cornea: DemoCornea,
  effect?: TreatmentEffect,
): Generator<void, Points> {
  const draw = seededRandom(seed);
  const points: PivotPoint[] = [];
  for (let m = 0; m < MERIDIANS; m++) {
    if (m > 0) yield;
    const theta = (m / MERIDIANS) * TURN;
    const power = powerAlong(theta, cornea, effect);
    let [elevation, position] = [0, 0];
    for (let r = 0; r < RINGS; r++) {
      const rho = (r + 1) * RING_STEP;
      for (; position < rho - 1e-9; position += INTEGRATION_STEP) {
        const middle = position + INTEGRATION_STEP / 2;
        const radius = KERATOMETRIC_FACTOR / power(middle);
        elevation += (middle / Math.sqrt(Math.max(radius ** 2 - middle ** 2, 1e-6))) * INTEGRATION_STEP;
      }
      const c = roundHalfAway(power(rho) + (draw() - 0.5) * NOISE, 3);
      points.push({
        a: roundHalfAway(rho, 3),
        c,
        e: roundHalfAway(elevation, 5),
        m,
        r,
        t: roundHalfAway(theta, 5),
      });
    }
  }
  return points;
}
