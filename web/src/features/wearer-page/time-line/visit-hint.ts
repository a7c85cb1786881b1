import { isControlKind, isVevuderKind, type Visit } from "@/domain/visits";

/** What a consultation is, and what its right-click menu offers. */
export function visitHint({ local, kind, followUpOf }: Visit): string {
  if (!local)
    return followUpOf ? "Suivi Orvane" : "Clic droit : contrôle / optimisation ou renouvellement local";
  if (isVevuderKind(kind)) return "VevUder (local) — clic droit : contrôler la lentille ou supprimer";
  if (isControlKind(kind)) return "Clic droit : titre, date et motif, contrôle suivant ou suppression";
  const offers = "clic droit : contrôle / optimisation, renouvellement ou suppression";
  if (kind === "calcul") return `Calcul fait sur ce poste — ${offers}`;
  if (kind === "saisie") return `Lentille saisie à la main sur ce poste — ${offers}`;
  return "Suivi local — clic droit pour le supprimer";
}
