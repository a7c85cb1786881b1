import { clamp } from "../numbers";

export const DIAMETERS = [14.8, 15.4, 16, 17] as const;
export type Diameter = (typeof DIAMETERS)[number];

export const isMadeDiameter = (diameter: number): diameter is Diameter =>
  (DIAMETERS as readonly number[]).includes(diameter);

export type Shape = "prolate" | "oblate";

export interface Geometry {
  diameter: Diameter;
  shape: Shape;
  /** Of the shallow meridian. */
  sag: number | null;
  /** What the deep meridian adds to it. */
  dualSag: number;
  /** Landing-zone steps of 30 µm: positive is flatter than standard. */
  apsH: number;
  apsV: number;
}

/** A local vault over a relief of the conjunctiva. */
export interface ZurudIvuri {
  depth: number;
  width: number;
  axis: number;
  decentration: number;
}

export interface OrderLens extends Geometry {
  sphere: number;
  /** A front toric, in minus form. */
  cylinder: number;
  axis: number;
  addition: number;
  nearZone: number | null;
  material: "XO" | "XO2";
  wettingCoat: boolean;
  centralStiffening: boolean;
  centerThickness: number | null;
  zurudIvuri: ZurudIvuri | null;
}

export interface TrialLens extends Geometry {
  ref: string;
  power: number;
  wearMinutes: number | null;
  /** In a control visit, the lens worn. */
  lens?: OrderLens;
}

export const STEEPEST_STEP = -10;
export const FLATTEST_STEP = 20;

export const clampStep = (step: number): number => clamp(step, STEEPEST_STEP, FLATTEST_STEP);

/** Only the large diameters come oblate, or in a toric trial box. */
export const isLarge = (diameter: number): boolean => diameter >= 16;

/** The powers that the maker makes, D: a trial lens's as an ordered one's. */
export const POWER_RANGE = { min: -20, max: 20 } as const;

/** The sags, in µm, in which the maker makes a lens of this diameter. */
export const sagRange = (diameter: number): { min: number; max: number } =>
  isLarge(diameter) ? { min: 3200, max: 6700 } : { min: 3500, max: 5000 };

/** What is known of a lens of another diameter before it is out of its case. */
export const UNTRIED_GEOMETRY = { sag: null, dualSag: 0, apsH: 0, apsV: 0 } as const;

export function geometryOf({ diameter, shape, sag, dualSag, apsH, apsV }: Geometry): Geometry {
  return { diameter, shape, sag, dualSag, apsH, apsV };
}

export const withDiameter = <Lens extends Geometry>(lens: Lens, diameter: Diameter): Lens => ({
  ...lens,
  diameter,
  shape: isLarge(diameter) ? lens.shape : "prolate",
});

/** The trial lens as it would be ordered, without any option. */
export const orderFromTrial = (trial: TrialLens): OrderLens => ({
  ...geometryOf(trial),
  sphere: trial.power,
  cylinder: 0,
  axis: 0,
  addition: 0,
  nearZone: null,
  material: "XO",
  wettingCoat: false,
  centralStiffening: false,
  centerThickness: null,
  zurudIvuri: null,
});
