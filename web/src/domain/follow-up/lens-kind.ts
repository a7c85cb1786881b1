import { type LensParameter, PARAM, parameterValues } from "@/domain/lens";

/** Decides which optimisation tools a lens gets. */
export type LensKind = "vmx" | "soft" | "solance" | "rigid";

type MaybeLens =
  | { model?: string | null; type?: string | null; parameters?: readonly LensParameter[] | null }
  | null
  | undefined;

/** Told by its parameters, since such lenses are often filed as rigid. */
export function isOrthoKLens(lens: MaybeLens): boolean {
  const values = parameterValues(lens?.parameters);
  return PARAM.kParameter in values && (PARAM.mParameter in values || PARAM.hParameter in values);
}

/** Null when there is no lens to control: the platform gives an unfitted eye a lens with nothing in it. */
export function lensKind(lens: MaybeLens): LensKind | null {
  if (!lens?.model && !lens?.parameters?.length) return null;
  if (isOrthoKLens(lens)) return "vmx";
  if (lens.type?.includes("soft")) return "soft";
  return lens.model?.includes("solance_prog") ? "solance" : "rigid";
}

export const canBeControlled = (lens: MaybeLens): boolean => lensKind(lens) !== null;
