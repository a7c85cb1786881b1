import {
  CircleUserRound,
  FolderOpen,
  History,
  LifeBuoy,
  type LucideIcon,
  MessageSquareText,
  Radar,
  Users,
} from "lucide-react";
import type { AppPage } from "@/core/navigation";

interface Entry {
  page: AppPage;
  label: string;
  icon: LucideIcon;
  /** Its tooltip, folded or not. Without one, the label serves when folded. */
  title?: string;
  /** What follows the count in the badge's tooltip, and in the folded entry's. */
  counted?: { badge: string; folded: string };
}

export const ENTRIES: readonly Entry[] = [
  { page: "clients", label: "Porteurs", icon: Users },
  {
    page: "topos",
    label: "Topographies",
    icon: Radar,
    counted: { badge: "prête(s) à importer", folded: "à importer" },
  },
  {
    page: "orders",
    label: "Historique",
    icon: History,
    title: "Historique des commandes",
    counted: { badge: "commande(s) à passer", folded: "à passer" },
  },
  {
    page: "assistance",
    label: "Assistance",
    icon: LifeBuoy,
    title: "Assistance : dossiers partagés",
    counted: { badge: "nouvelle(s) réponse(s) de l'assistance", folded: "nouvelle(s) réponse(s)" },
  },
  {
    page: "tickets",
    label: "Tickets",
    icon: MessageSquareText,
    title: "Tickets : bugs, idées, questions",
    counted: { badge: "nouvelle(s) réponse(s) de l'équipe", folded: "nouvelle(s) réponse(s)" },
  },
  { page: "folders", label: "Sources", icon: FolderOpen },
  { page: "account", label: "Compte", icon: CircleUserRound },
];

export function entryTooltip(
  { label, title, counted }: Entry,
  count: number,
  folded: boolean,
): string | undefined {
  if (!folded) return title;
  return counted && count > 0 ? `${title ?? label} · ${count} ${counted.folded}` : (title ?? label);
}
