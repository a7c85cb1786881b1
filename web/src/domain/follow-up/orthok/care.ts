import type { Questionnaire } from "./answers";

const keratitis = ({ corneaHealthy, kps }: Questionnaire) => (corneaHealthy === false ? kps : undefined);

const CARE_ADVICE: readonly [applies: (answers: Questionnaire) => boolean, text: string][] = [
  [
    (answers) => keratitis(answers) === "central",
    "Kératite ponctuée centrale : contrôlez l'image fluo au centre (clairance des larmes) et le protocole de retrait.",
  ],
  [
    (answers) => keratitis(answers) === "peripheral",
    "Kératite ponctuée périphérique : vérifiez l'alignement périphérique de la lentille ou la méthode de retrait.",
  ],
  [
    (answers) => keratitis(answers) === "diffuse",
    "Kératite ponctuée diffuse : contrôlez l'image fluo et vérifiez que les produits de pose et d'entretien sont sans conservateur.",
  ],
  [
    ({ product }) => product === "multipurpose",
    "Un produit oxydant est fortement recommandé pour un traitement efficace et sécuritaire.",
  ],
  [
    ({ deproteinization }) => deproteinization !== undefined && deproteinization !== "weekly",
    "Une déprotéinisation hebdomadaire est recommandée pour un traitement efficace et sécuritaire.",
  ],
  [
    ({ insertionDrops }) => insertionDrops === "bottle" || insertionDrops === "none",
    "Un produit de pose sans conservateur, à base d'acide hyaluronique, est fortement recommandé pour un traitement efficace et sécuritaire.",
  ],
  [
    (answers) => answers.removal === "suction" && keratitis(answers) === "central",
    "Le retrait des lentilles à la ventouse peut induire des kératites ponctuées centrales : le porteur doit s'assurer que la lentille est bien mobile avant de la retirer.",
  ],
];

interface WearerVerdict {
  /** It is too early to change the lens, or there is no reason to. */
  keep: boolean;
  messages: string[];
}

function tooEarly(nights: number | undefined, hyperopia: boolean): string | null {
  if (nights === undefined || nights >= (hyperopia ? 10 : 7)) return null;
  return hyperopia
    ? "Un contrôle à 10 nuits est préconisé avant toute modification liée au centrage. En cas de réfraction complémentaire, nous vous conseillons d'attendre le contrôle à 1 mois."
    : "Un contrôle à 10 nuits est préconisé avant toute modification.";
}

/** What the wearer's questionnaire says, before any look at the fit. */
export function wearerVerdict(answers: Questionnaire, hyperopia: boolean): WearerVerdict {
  const early = tooEarly(answers.nights, hyperopia);
  if (early) return { keep: true, messages: [early] };

  const { complaints = {}, corneaHealthy } = answers;
  const messages = CARE_ADVICE.filter(([applies]) => applies(answers)).map(([, text]) => text);
  if (corneaHealthy && !complaints.vl && !complaints.vp && !complaints.vi) {
    return {
      keep: true,
      messages: [...messages, "Nous vous conseillons de conserver la lentille actuelle."],
    };
  }
  if ([corneaHealthy, ...Object.values(complaints)].every((answer) => answer === undefined)) {
    messages.push(
      "Pour une meilleure prise en charge, nous vous conseillons de remplir le questionnaire de satisfaction du porteur.",
    );
  }
  if (hyperopia)
    messages.push("En VMX H, un diamètre plus petit de 0,20 est conseillé par rapport à la VMX M.");
  return { keep: false, messages };
}
