import { formatNumber } from "@/domain/numbers";
import type { SlitLamp } from "../control-entry";
import { round2 } from "../deltas";
import { applicable, R0_STEP, type Suggestion } from "./suggestion";

interface CenterFluo {
  state: NonNullable<SlitLamp["fluoCenter"]>;
  /** mm */
  value?: number;
}

interface RigidFindings extends Omit<SlitLamp, "fluoCenter" | "fluoCenterValue" | "comment"> {
  lostLenses?: boolean;
  centerFluo: CenterFluo;
}

const missingFluo = (source: string) => ({ source, message: "Veuillez compléter l'analyse fluo." });
const contradictory = (source: string) => ({
  source,
  message: "Résultats contradictoires, contacter l'assistance technique.",
});
const beyondHelp = (source: string) => ({
  source,
  message: "Contacter l'assistance technique ou changer de géométrie.",
});

/** The change of base curve that would align the centre. */
const aligning = (source: string, { state, value }: CenterFluo): Suggestion => ({
  source,
  r0Delta: (state === "steep" ? 1 : -1) * (value || R0_STEP),
});

const depthOf = ({ value }: CenterFluo) => round2(value ?? 0);

function weakMobility(fluo: CenterFluo): Suggestion | null {
  if (fluo.state === "none") return missingFluo("Mobilité faible");
  if (fluo.state === "aligned") return null;
  return aligning(`Mobilité faible + fluo ${fluo.state === "steep" ? "serrée" : "plate"}`, fluo);
}

function importantMobility(fluo: CenterFluo, step: number): Suggestion | null {
  const depth = depthOf(fluo);
  if (fluo.state === "none") return missingFluo("Mobilité importante");
  if (fluo.state === "steep") {
    return depth <= 0.1
      ? { source: "Mobilité importante + fluo serrée 0.05/0.10", otDelta: step, r0Delta: R0_STEP }
      : beyondHelp("Mobilité importante + fluo serrée >0.10");
  }
  if (fluo.state === "aligned" || depth <= 0.05) {
    return { source: "Mobilité importante + fluo alignée/plate 0.05", otDelta: step, r0Delta: -R0_STEP };
  }
  return depth >= 0.1 ? aligning("Mobilité importante + fluo plate ≥0.10", fluo) : null;
}

function fromMobility({ mobility, centerFluo }: RigidFindings, step: number): Suggestion | null {
  if (mobility === "slow") return { source: "Mobilité lente", r0Delta: -R0_STEP };
  if (mobility === "fast") return { source: "Mobilité rapide", r0Delta: R0_STEP };
  if (mobility === "weak") return weakMobility(centerFluo);
  return mobility === "important" ? importantMobility(centerFluo, step) : null;
}

const ROTATIONS = { fluid: "Rotation apicale", jerky: "Rotation saccadée", none: "Rotation inexistante" };

function fromRotation({ apicalRotation, centerFluo: fluo }: RigidFindings): Suggestion | null {
  const source = apicalRotation && ROTATIONS[apicalRotation];
  if (!source) return null;
  if (fluo.state === "none") return missingFluo(source);
  const [steep, flat] = [fluo.state === "steep", fluo.state === "flat"];
  if (apicalRotation === "fluid")
    return flat ? aligning(`${source} + fluo plate`, fluo) : contradictory(source);
  if (apicalRotation === "jerky") {
    return steep && depthOf(fluo) > 0.05 ? aligning(`${source} + fluo serrée`, fluo) : contradictory(source);
  }
  return (steep || flat) && depthOf(fluo) > 0.15
    ? aligning(`${source} + fluo ${steep ? "serrée" : "plate"} >0.15`, fluo)
    : beyondHelp(source);
}

/** Two findings have already read the fluorescein picture in their own way. */
function fromCentre({ centerFluo: fluo, mobility, apicalRotation }: RigidFindings): Suggestion | null {
  if (!fluo.value || mobility === "important" || apicalRotation === "fluid") return null;
  if (fluo.state !== "steep" && fluo.state !== "flat") return null;
  return aligning(
    `Fluo centrale ${fluo.state === "steep" ? "serrée" : "plate"} de ${formatNumber(fluo.value)}`,
    fluo,
  );
}

function fromStaining({ staining3h9h, peripheryFluo }: RigidFindings, step: number): Suggestion | null {
  if (!staining3h9h) return null;
  if (peripheryFluo === "tooTight") return { source: "3h-9h dégagements faibles", r0Delta: 0.2 };
  if (peripheryFluo === "tooLoose") return { source: "3h-9h dégagements larges", r0Delta: -0.2 };
  if (peripheryFluo === "aligned") return { source: "3h-9h fluo optimale", otDelta: step };
  return { source: "3h-9h", message: "Veuillez indiquer si la périphérie est trop plate ou trop serrée." };
}

/** What each finding of the slit lamp asks for. `step` is the model's step of diameter. */
export function rigidSuggestions(findings: RigidFindings, step: number): Suggestion[] {
  const { lostLenses, verticalCentering: vertical, horizontalCentering: horizontal } = findings;
  const fromPosition = applicable([
    [lostLenses, { source: "Perte de lentilles", otDelta: step }],
    [vertical === "lowUnacceptable", { source: "Centrage bas inacceptable", otDelta: step }],
    [vertical === "highUnacceptableRedescends", { source: "Centrage haut (redescend)", otDelta: -step }],
    [
      vertical === "highUnacceptableStuck",
      {
        source: "Centrage haut inacceptable",
        message: "Changement de géométrie conseillé (créer un nouveau dossier).",
      },
    ],
    [horizontal === "unacceptable", { source: "Centrage horizontal inacceptable", otDelta: step }],
  ]);
  return [
    ...fromPosition,
    fromMobility(findings, step),
    fromRotation(findings),
    fromCentre(findings),
    fromStaining(findings, step),
  ].filter((suggestion) => suggestion !== null);
}
