import type { NodeValues } from "../engine/rule";

/** The zones of a lens's back surface along one meridian, from the centre out, in millimetres. */
export interface FluoMeridian {
  r: number[];
  excr: number[];
  /** Where each zone ends. */
  diam: number[];
  /** Zone widths, for designs that are laid out by width. The central zone has none: -1. */
  w?: number[];
  /** The tear layer aimed at where each zone ends, in micrometres. */
  tltr?: number[];
  /** Apical radius and p-value of the cornea that the design is fitted to. */
  cr?: number;
  pe?: number;
}

export interface FluoMeridianSet {
  nbRadius: number;
  /** The hyperopic ortho-K geometry. */
  asH: boolean;
  hSagWithTLT: boolean;
  totalDiameter: number;
  /** Micrometres. */
  tltCentre: number;
  excRef: number;
  /** Either the one meridian, or the flat and the steep one. */
  meridian?: FluoMeridian;
  flatMeridian?: FluoMeridian;
  steepMeridian?: FluoMeridian;
}

/** Turns a computed lens into its back surface. */
export interface FluoBuilder {
  /** The nodes that `build` reads besides the model's main parameters. */
  needs: readonly string[];
  build: (values: NodeValues) => FluoMeridianSet;
}

type Traits = Partial<Pick<FluoMeridianSet, "asH" | "hSagWithTLT" | "tltCentre" | "excRef">>;

export const meridianSet = ([flat, steep]: FluoMeridian[], traits: Traits = {}): FluoMeridianSet => ({
  nbRadius: flat.r.length,
  asH: false,
  hSagWithTLT: false,
  totalDiameter: 0,
  tltCentre: 0,
  excRef: 0,
  ...traits,
  ...(steep ? { flatMeridian: flat, steepMeridian: steep } : { meridian: flat }),
});

export const sphericalZones = (r: number[], diam: number[]): FluoMeridian => ({
  r,
  excr: r.map(() => 0),
  diam,
});
