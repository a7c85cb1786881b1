import type { SummarySection } from "../follow-up";
import { asObject, asText } from "../json";
import {
  ANSWER_LABELS,
  type Evaluation,
  orderFromTrial,
  orderLine,
  type Question,
  type ScleralEye,
} from "../scleral";
import { joinPresent } from "../text";
import type { Mask } from "./privacy";
import { row, signed, withUnit } from "./rows";

function overRefractionText({ sphere, cylinder, axis }: Evaluation["overRef"]): string {
  if (!cylinder) return sphere ? signed(sphere) : "";
  return `${signed(sphere)} (${signed(cylinder)} à ${axis}°)`;
}

export function vevuderSections(
  { trial, order, ocularSag, evaluation: seen }: ScleralEye,
  mask: Mask,
): SummarySection[] {
  const answer = (question: Question) => asText(asObject(ANSWER_LABELS[question])[seen[question] ?? ""]);
  const rotation = joinPresent([withUnit(seen.rotation, "°"), answer("rotationDir").toLowerCase()], " ");
  return [
    {
      title: "VevUder",
      rows: [
        row("Lentille en place", orderLine(trial.lens ?? orderFromTrial(trial))),
        row("Lentille commandée", order && orderLine(order)),
        row("Flèche oculaire", withUnit(ocularSag, " µm")),
      ],
    },
    {
      title: "Évaluation VevUder",
      rows: [
        row("Acuité", seen.acuity),
        row("Confort", answer("comfort")),
        row("Port par jour", withUnit(seen.dailyWearHours, " h")),
        row("Clairance centrale", withUnit(seen.centralClearance, " µm")),
        row("Clairance limbique", answer("limbalClearance")),
        row("Points limbiques", answer("limbalDots")),
        row("Fluo au-delà du limbe", seen.fluoBeyondLimbus && "Oui"),
        row("Image fluo", answer("fluoPattern")),
        row("Appui horizontal", answer("landingH")),
        row("Appui vertical", answer("landingV")),
        row("Centrage", answer("decentration")),
        row("Débris ou buée", seen.debris && "Oui"),
        row("Rougeur au retrait", seen.reboundRedness && "Oui"),
        row("Sur-réfraction", overRefractionText(seen.overRef)),
        row("Kérato sur lentille", answer("flexure")),
        row("Rotation des repères", Boolean(seen.rotation) && rotation),
        row("Observations", mask(asText(seen.comment).trim())),
      ],
    },
  ];
}
