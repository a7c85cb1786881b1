import { type LensRecord, PARAM, parameterValues } from "@/domain/lens";
import type { TreatmentFamily } from "@/domain/topography";

/** K and P of the flat meridian, and Kp and Pp of the steep one. */
export interface Curves {
  K: number;
  Kp: number;
  P: number;
  Pp: number;
}

export interface OrthoKLens extends Curves {
  /** M, or H in the hyperopia family. */
  M: number;
  C: number;
  diameter: number;
}

export function treatmentFamily(model: string | null | undefined): TreatmentFamily {
  const id = model?.toLowerCase() ?? "";
  if (id.includes("duruzuzodo")) return "duruzuzodo";
  return id.includes("vmxh") ? "vmxh" : "vmxm";
}

export const powerParameter = (family: TreatmentFamily): string =>
  family === "vmxh" ? PARAM.hParameter : PARAM.mParameter;

export function readOrthoKLens({ model, parameters }: LensRecord): OrthoKLens {
  const values = parameterValues(parameters);
  const K = values[PARAM.kParameter] ?? 8;
  const P = values[PARAM.pParameter] ?? K;
  return {
    K,
    Kp: values[PARAM.steepKParameter] ?? K,
    P,
    Pp: values[PARAM.steepPParameter] ?? P,
    M: values[powerParameter(treatmentFamily(model))] ?? 2,
    C: values[PARAM.cParameter] ?? 0,
    diameter: values[PARAM.totalDiameter] ?? 10.8,
  };
}

export const isToricOrthoK = (model: string | null | undefined, { K, Kp, C }: OrthoKLens): boolean =>
  /:(vmxt|vmxht|vodo)(_near)?$|_te$/.test(model ?? "") || Math.abs(Kp - K) > 1e-9 || C > 0;
