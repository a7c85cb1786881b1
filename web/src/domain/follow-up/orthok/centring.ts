import { formatNumber } from "@/domain/numbers";
import type { SectorAxis } from "@/domain/topography";
import { round2 } from "../deltas";
import { type Deltas, type DiameterDecision, type Finding, type FitInput, referral, STEP } from "./fit";
import type { Curves } from "./lens";

const LOW = 270;
/** The least P − P' that keeps a toric lens from turning. */
const MIN_TORICITY = 0.15;

/** Kf − Ks (mm) above which the cornea's toricity shifts the proposed toric curves; a hair over 0.07 so that 0.07 itself, give or take binary noise, does not. */
const TORIC_SHIFT_THRESHOLD = 0.070000001;

const bothP = (delta: number): Deltas => ({ P: delta, Pp: delta });

/** Of the four axes that the eight directions make, the one nearest to the flat meridian. */
function flatAxis(keratoAxis: number): number {
  const axis = ((keratoAxis % 180) + 180) % 180;
  if (axis <= 25 || axis >= 155) return 0;
  if (axis >= 65 && axis <= 115) return 90;
  return axis < 65 ? 45 : 135;
}

function meridianOf(direction: SectorAxis, keratoAxis: number): "flat" | "steep" | "oblique" {
  const gap = Math.abs((direction % 180) - flatAxis(keratoAxis));
  if (gap === 0) return "flat";
  return gap === 90 ? "steep" : "oblique";
}

/** When the deltas would leave too little toricity, the `free` one gives way. */
function keepingToricity(lens: Curves, deltas: Deltas, free: "P" | "Pp"): Deltas {
  const [P, Pp] = [lens.P + (deltas.P ?? 0), lens.Pp + (deltas.Pp ?? 0)];
  if (round2(P - Pp) >= MIN_TORICITY) return deltas;
  return free === "Pp"
    ? { ...deltas, Pp: round2(P - MIN_TORICITY - lens.Pp) }
    : { ...deltas, P: round2(Pp + MIN_TORICITY - lens.P) };
}

/** Null when the ring is weak along neither meridian. */
function toricRingDeltas(input: FitInput, decentration: SectorAxis, ringAxis: SectorAxis): Deltas | null {
  const { lens, keratoAxis } = input;
  const { degree, ring } = input.centering;
  const low = decentration === LOW;
  const step = low ? STEP : -STEP;
  const incomplete = ring === "incomplete";
  const [shifted, weak] = [meridianOf(decentration, keratoAxis), meridianOf(ringAxis, keratoAxis)];

  if (shifted === "oblique") {
    return degree === 1 ? bothP(step) : { P: ring === "weaker" && low ? 2 * step : step, Pp: 2 * step };
  }
  if (weak === "oblique") return null;
  if (shifted === "steep") {
    const deltas = weak === "flat" ? { Pp: incomplete ? step : step * degree } : { Kp: -STEP, Pp: step };
    return keepingToricity(lens, deltas, "P");
  }
  if (weak === "steep") return keepingToricity(lens, { P: -STEP * degree }, "Pp");
  const tighter = { K: -STEP, P: -STEP };
  return incomplete ? keepingToricity(lens, tighter, "Pp") : tighter;
}

function unevenRingOfToricLens(input: FitInput, decentration: SectorAxis): Finding {
  const { degree, ringAxis } = input.centering;
  if (input.family === "vmxh" && degree === 2 && !input.tavrelis) {
    return referral(
      "Le degré 2 de l'optimisation du centrage des VMX H est réservé à Tavrelis : contactez l'assistance technique.",
    );
  }
  if (ringAxis === undefined) return referral("Indiquez l'axe où l'anneau rouge est moins marqué.");
  const deltas = toricRingDeltas(input, decentration, ringAxis);
  return deltas
    ? { deltas: [deltas] }
    : referral(
        "Anneau rouge moins marqué dans un axe oblique de la cornée : contactez l'assistance technique.",
      );
}

function toricProposal({ lens, kFlatMinusSteep }: FitInput): string {
  const shift = kFlatMinusSteep > TORIC_SHIFT_THRESHOLD ? STEP : 0;
  const [K, Kp, P, Pp] = [lens.K, lens.K - 0.15, lens.P, lens.P - 0.2].map((value) =>
    formatNumber(round2(value + shift)),
  );
  return `L'image fluo montre une toricité : VMX torique conseillée, K ${K}, K' ${Kp}, P ${P}, P' ${Pp} (autre modèle, à créer dans un nouveau calcul).`;
}

function recentre(input: FitInput, decentration: SectorAxis): Finding {
  const { lens, centering } = input;
  const low = decentration === LOW;
  if (centering.ring === undefined)
    return referral("Indiquez la forme de l'anneau rouge : la topographie ne l'atteint pas.");
  if (centering.ring === "uniform") {
    if (!low) return { deltas: [bothP(-STEP)] };
    return { deltas: [round2(lens.P - lens.Pp) > MIN_TORICITY ? { Pp: STEP } : bothP(STEP)] };
  }
  if (input.toric) return unevenRingOfToricLens(input, decentration);
  if (centering.toricPossible) {
    return referral(
      "Une géométrie torique est possible : reprenez le calcul initial en VMX torique (paramètres calculés depuis la réfraction et la kératométrie).",
    );
  }
  if (centering.fluoShowsToricity) return referral(toricProposal(input));
  return { deltas: [bothP((low ? STEP : -STEP) * centering.degree)] };
}

/** On a hyperopia lens, K moves with P. */
const withK = (deltas: Deltas): Deltas => ({
  ...deltas,
  K: deltas.K || deltas.P,
  Kp: deltas.Kp || deltas.Pp,
});

/** What the centring of the treatment and its red ring ask for. */
export function centringFinding(input: FitInput, { muchSmaller }: DiameterDecision): Finding {
  const { centering, lens, zone } = input;
  const hyperopia = input.family === "vmxh";
  if (centering.acceptable) {
    if (hyperopia || !centering.doubleRing) return {};
    return { deltas: [{ P: STEP }], complOzo: lens.M > 6 && zone.zone === "correct" ? -0.2 : undefined };
  }
  if (centering.decentration === undefined) return {};
  if (!hyperopia) return recentre(input, centering.decentration);
  if (zone.zone === "blueIsland" && muchSmaller) return {};
  const finding = recentre(input, centering.decentration);
  return { ...finding, deltas: finding.deltas?.map(withK) };
}
