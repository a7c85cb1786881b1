import { sum } from "@/domain/topography/statistics";
import { combineDeltas, round2 } from "../deltas";
import { wearerVerdict } from "./care";
import { centringFinding } from "./centring";
import { type Deltas, decideDiameter, type FitInput } from "./fit";
import type { Curves, OrthoKLens } from "./lens";
import { zoneFinding } from "./zone";

export interface OrthoKProposal {
  lens: OrthoKLens;
  complOzo?: number;
  complTltR1?: number;
  /** The lens stays as it is. */
  keep: boolean;
  /** A finding asks for what these rules do not give. */
  referred: boolean;
  messages: string[];
}

const CURVES = ["K", "Kp", "P", "Pp"] as const;
/** Dioptres of M, H or C for one millimetre of K. */
const COUPLING = 5;

const HELD = "Changement de diamètre important : K, M et P ne sont pas modifiés.";
const OPPOSED =
  "Les analyses proposent des modifications de sens contraires : contactez l'assistance technique.";
const CANCELLED =
  "L'analyse du centrage et l'analyse de la zone de traitement proposent des modifications qui s'annulent : contactez l'assistance technique.";

/** Null when the analyses of a hyperopia lens pull one curve both ways. */
function movedCurves({ family, lens }: FitInput, deltas: readonly Deltas[]): Curves | null {
  const combine = family === "vmxh" ? combineDeltas : sum;
  const moved = { ...lens };
  for (const curve of CURVES) {
    const delta = combine(deltas.map((change) => change[curve] ?? 0));
    if (delta === null) return null;
    moved[curve] = round2(lens[curve] + delta);
  }
  return moved;
}

/** How much a change of K from `before` to `after` flattens the lens, in dioptres. */
const flattening = (before: number, after: number) => round2(before - after) * COUPLING;

/**
 * M (or H) and C of the new curves. For one eye the lens engine keeps the central back radius where the
 * treatment needs it: K + 0.2 M on a myopia lens, K − 0.2 H on a hyperopia one, and either way on a lens for
 * myopia control, whose M the engine gives by the sphere of the eye. So a steeper K raises M but lowers H, by
 * 5 for each millimetre. The steep meridian carries M + C, or H − C, which moves with K' alone;
 * so on both families C moves by 5 for each millimetre that K' is steepened more than K, and stays when both
 * curves move together, as the engine computes it.
 */
function coupledPowers(
  { hyperopicPower, lens }: FitInput,
  M: number,
  C: number,
  { K, Kp }: Pick<Curves, "K" | "Kp">,
) {
  const [flat, steep] = [flattening(lens.K, K), flattening(lens.Kp, Kp)];
  const power = hyperopicPower ? round2(M) - flat : round2(M) + flat;
  return { M: round2(power), C: round2(round2(C) - flat + steep) };
}

/** The next ortho-K lens, from the wearer's answers and the marks that this one left on the cornea. */
export function optimiseOrthoK(input: FitInput): OrthoKProposal {
  const { lens, refraction, toric } = input;
  const { keep, messages } = wearerVerdict(input.questionnaire, input.family === "vmxh");
  if (keep) return { lens, keep, referred: false, messages };

  const decision = decideDiameter(lens.diameter, input.diameter);
  const { diameter, hold } = decision;
  const centring = centringFinding(input, decision);
  const zone = zoneFinding(input, decision);
  messages.push(...[centring, zone].flatMap(({ message }) => message ?? []));

  const asked = [centring, zone].flatMap(({ deltas }) => deltas ?? []);
  if (hold && asked.length > 0) messages.push(HELD);
  const moved = movedCurves(input, hold ? [] : asked);
  if (!moved) messages.push(OPPOSED);
  const { K, Kp, P, Pp } = moved ?? lens;

  const recentring = !hold && !input.centering.acceptable && Boolean(centring.deltas?.length);
  const cancelled = recentring && CURVES.every((curve) => round2((moved ?? lens)[curve] - lens[curve]) === 0);
  if (cancelled) messages.push(CANCELLED);

  const { M, C } = coupledPowers(
    input,
    hold ? lens.M : (zone.M ?? refraction.M),
    hold ? lens.C : refraction.C,
    { K, Kp },
  );
  return {
    lens: toric ? { K, Kp, P, Pp, M, C, diameter } : { K, Kp: K, P, Pp: P, M, C: 0, diameter },
    complOzo: centring.complOzo,
    complTltR1: zone.complTltR1,
    keep,
    referred: !moved || cancelled || [centring, zone].some(({ referred }) => referred === true),
    messages,
  };
}
