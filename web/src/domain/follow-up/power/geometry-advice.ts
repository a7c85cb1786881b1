import { formatNumber, roundHalfAway } from "@/domain/numbers";
import { axisGap } from "../crossed-cylinders";
import { isRotationIncoherent, type PowerInput, type PowerResult, tooLittleToricity } from "./calculate";
import { GEOMETRY_WORDS, type Geometry, rangeOf } from "./ranges";

export interface GeometryAdvice {
  /** Model labels, the best first. */
  choices: { model: string; note?: string }[];
  messages: string[];
}

interface Offer {
  geometry: Geometry;
  note?: string;
  /** Nothing else would do, so a range that lacks it is told. */
  required?: boolean;
}

function stabilisationMessages(input: PowerInput): string[] {
  const turn = Math.abs(input.rotation);
  const messages: string[] = [];
  if (turn > 30) {
    messages.push(
      "La stabilisation de la lentille n'est pas satisfaisante : nous vous conseillons de contacter le service technique.",
    );
  } else if (turn >= 15) {
    messages.push(
      "La stabilisation de la lentille n'est pas idéale : si la prochaine lentille ne donne pas satisfaction, contactez le service technique.",
    );
  }
  if (isRotationIncoherent(input)) {
    messages.push(
      "Rotation incohérente avec la réfraction complémentaire : nous vous conseillons de contacter le service technique ou de ne pas en tenir compte.",
    );
  }
  return messages;
}

/** Between a geometry without a front cylinder and its twin with one. */
function byCylinder(plain: Geometry, toric: Geometry, result: PowerResult, progressive: boolean): Offer[] {
  const cylinder = roundHalfAway(result.resulting.cylinder, 4);
  if (cylinder > -0.375) return [{ geometry: plain }];
  if (cylinder < -0.625) return [{ geometry: toric, required: true }];
  const equivalent = formatNumber(result.sphere + cylinder / 2, 2, { signed: true });
  return [
    { geometry: plain, note: progressive ? `équivalent sphérique possible : ${equivalent}` : undefined },
    { geometry: toric, note: "cyl −0,75" },
  ];
}

function offersFor(current: Geometry, progressive: boolean, input: PowerInput, result: PowerResult): Offer[] {
  if (current !== "ti" && current !== "bito") {
    return byCylinder(current === "dt" ? "dt" : "sph", "te", result, progressive);
  }
  const { keratoAxis, overRefraction, lens } = input;
  if (progressive && current === "ti" && roundHalfAway(axisGap(result.resulting.axis, keratoAxis), 2) < 15) {
    return [{ geometry: "ti", note: "r'0 recalculé" }];
  }
  const offers = byCylinder("ti", "bito", result, progressive);
  const nearlySpherical =
    axisGap(overRefraction.axis, keratoAxis) <= 15 && tooLittleToricity(lens.r0 - result.recalculatedSteepR0);
  return !progressive && nearlySpherical ? [{ geometry: "dt" }, ...offers] : offers;
}

/** Which models of the lens's own range suit the power to order. */
export function adviseGeometry(label: string, input: PowerInput, result: PowerResult): GeometryAdvice {
  const messages = stabilisationMessages(input);
  const withoutChoice = (reason: string) => ({ choices: [], messages: [...messages, reason] });
  const found = rangeOf(label);
  if (!found) return withoutChoice(`Gamme du modèle ${label} inconnue : pas de géométrie conseillée.`);
  const progressive = label.toLowerCase().startsWith("solance prog");
  if (progressive && result.addition < 0.75) {
    return withoutChoice(
      "Addition inférieure à 0,75 : refaites un nouveau dossier avec les bonnes valeurs de réfraction.",
    );
  }

  const choices: GeometryAdvice["choices"] = [];
  for (const { geometry, note, required } of offersFor(found.geometry, progressive, input, result)) {
    const model = found.range[geometry];
    if (model) choices.push({ model, note });
    else if (required) {
      messages.push(
        `La géométrie ${GEOMETRY_WORDS[geometry]} est indisponible pour ce modèle : veuillez contacter le service technique.`,
      );
    }
  }
  return { choices, messages };
}
