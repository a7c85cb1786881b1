/** Settings of an ortho-K lens. A "p" after a letter marks the steep meridian. */
export interface OrthoKSettings {
  K: number;
  Kp: number;
  /** Myopia to reduce, in dioptres; read by the "vmxm" designs. */
  M: number;
  /** Hyperopia to reduce, in dioptres; read by the "vmxh" designs. */
  H: number;
  C: number;
  P: number;
  Pp: number;
  diameter: number;
  axisDeg: number;
  complOzoFlat: number;
  complOzoSteep: number;
  complTltR5: number;
  myopiaControl: boolean;
}

/** What can be added to a rigid design; each design reads its own, and 0 leaves it as designed. */
export const NO_COMPLEMENTS = {
  complOzoBack: 0,
  complDeg: 0,
  complDeg0: 0,
  complDeg90: 0,
  complTltR5: 0,
  complExcCornee: 0,
  complR1: 0,
  complR2: 0,
  complR3: 0,
  complO1: 0,
  complO2: 0,
  complExcR1: 0,
  complExcR1s: 0,
};

export type RigidSettings = typeof NO_COMPLEMENTS & {
  diameter: number;
  r0: number;
  r0s: number;
  axisDeg: number;
};

export interface OrthoKDesign {
  kind: "vmxm" | "vmxh";
  variant?: "duruzuzodo" | "near";
}

export interface RigidDesign {
  kind:
    | "neriovantor"
    | "neriovantor-tor"
    | "neriozym"
    | "nerioas"
    | "solanceds"
    | "solanceti"
    | "solanceas"
    | "torvek";
  variant?: "te" | "ti" | "xl" | "xlte" | "dt" | "bito";
  /** The back surface has a steep base curve of its own. */
  toric?: boolean;
  /** A NERIO DS: it shares the back surface of the Solance DS. */
  nerio?: boolean;
}

interface SpecOrigin {
  /** The last segment of the model id. */
  model: string;
  /** Labels of the lens's parameters that the design does not model. */
  ignored: readonly string[];
}

export type OrthoKSpec = OrthoKDesign & SpecOrigin & { p: OrthoKSettings; add: number };
export type RigidSpec = RigidDesign & SpecOrigin & { p: RigidSettings };

/** A lens as the simulation sees it. Never changed once made: its surface is cached. */
export type SimulationSpec = OrthoKSpec | RigidSpec;

export const isOrthoK = (spec: SimulationSpec): spec is OrthoKSpec =>
  spec.kind === "vmxm" || spec.kind === "vmxh";

/** The letter of the correction that an ortho-K design reads. */
export const correctionOf = ({ kind }: OrthoKDesign): "M" | "H" => (kind === "vmxh" ? "H" : "M");

export const DEFAULT_ADDITION = 1.5;

/** Edge clearance of a Solance AS that states none. */
export const DEFAULT_SOLANCE_CLEARANCE = 20;
