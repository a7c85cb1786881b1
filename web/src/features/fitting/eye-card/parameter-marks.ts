import {
  correctedParameters,
  type LensCorrection,
  lensDifferences,
  type Optimisation,
} from "@/domain/follow-up";
import { format_parameter_value } from "@/domain/lens";
import type { FittedLens } from "@/domain/visits";

/** Why a parameter is not the one that was computed, or taken over. */
export interface ParameterMark {
  kind: "manual" | "optimised" | "corrected";
  title: string;
  /** The value it had, and the word that says when. */
  former?: { word: string; value: string };
}

/** By full parameter name. Of several reasons the latest shows: a retouch, an optimisation, a correction. */
export function parameterMarks(
  lens: FittedLens,
  optimisation?: Optimisation,
  correction?: LensCorrection,
): Map<string, ParameterMark> {
  const marks = new Map<string, ParameterMark>();
  const retouched = optimisation?.manual?.map(([name]) => name) ?? [];

  for (const name of lens.manual ?? []) marks.set(name, { kind: "manual", title: "Saisi à la main" });
  for (const [name, old] of Object.entries(correctedParameters(correction, optimisation?.before ?? lens))) {
    const value = format_parameter_value(old);
    const title = `Corrigé (lentille reprise : ${value})`;
    marks.set(name, { kind: "corrected", title, former: { word: "reprise", value } });
  }
  for (const name of retouched) marks.set(name, { kind: "manual", title: "Retouché à la main" });
  for (const [name, old] of Object.entries(optimisation ? lensDifferences(optimisation.before, lens) : {})) {
    const former = { word: "avant", value: format_parameter_value(old) };
    const byHand = retouched.includes(name);
    const title = `${byHand ? "Retouché à la main" : "Optimisé"} (avant : ${former.value})`;
    marks.set(name, { kind: byHand ? "manual" : "optimised", title, former });
  }
  return marks;
}
