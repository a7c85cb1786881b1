import { countLabel, joinPresent } from "../text";
import { badgeOf, type StatusBadge } from "./texts";

export const TICKET_TYPES = {
  bug: {
    label: "Bug",
    tone: "warning",
    hint: "Quelque chose ne marche pas",
    title: "Ex. : la commande ne reprend pas l'OG",
    description: "Ce que vous faisiez, ce qui s'est passé, ce que vous attendiez…",
  },
  idea: {
    label: "Idée",
    tone: "success",
    hint: "Une amélioration à proposer",
    title: "Ex. : trier les porteurs par date",
    description: "Ce qui vous manque ou vous ralentit, et ce qui vous aiderait…",
  },
  question: {
    label: "Question",
    tone: "info",
    hint: "Un doute sur le fonctionnement",
    title: "Ex. : où retrouver les anciens calculs ?",
    description: "Votre question, avec ce que vous cherchiez à faire…",
  },
} as const;
export type TicketType = keyof typeof TICKET_TYPES;

export const SEVERITIES = {
  blocking: { label: "Bloquant", hint: "Impossible de continuer" },
  annoying: { label: "Gênant", hint: "On peut contourner" },
  minor: { label: "Mineur", hint: "Détail, affichage" },
} as const;
export type Severity = keyof typeof SEVERITIES;

const STATUSES: Record<string, StatusBadge> = {
  new: { label: "Nouveau", tone: "info" },
  in_progress: { label: "En cours", tone: "warning" },
  fixed: { label: "Corrigé", tone: "success" },
  closed: { label: "Fermé", tone: "neutral" },
};

export interface TicketMessage {
  id: string;
  /** "team" for the maker's team. */
  author: string;
  authorName?: string | null;
  body: string;
  createdAt: string;
}

export interface Ticket {
  id: string;
  reference: string;
  type: string;
  severity?: string | null;
  status: string;
  title: string;
  description?: string;
  screen?: string | null;
  fileRef?: string | null;
  appVersion?: string | null;
  fixedInVersion?: string | null;
  reporterName?: string | null;
  mine?: boolean;
  unread?: boolean;
  messageCount?: number;
  lastMessageAt?: string | null;
  createdAt: string;
  updatedAt?: string;
  attachmentCount?: number;
  /** These two only when it is read by itself. */
  attachments?: unknown[];
  messages?: TicketMessage[];
}

export const ticketBadge = ({ status }: Ticket): StatusBadge => badgeOf(STATUSES, status);
export const ticketTypeBadge = ({ type }: Ticket): StatusBadge => badgeOf(TICKET_TYPES, type);
export const severityLabel = ({ severity }: Ticket): string | undefined =>
  SEVERITIES[severity as Severity]?.label;

export const isOwn = ({ mine }: Ticket): boolean => mine !== false;
export const isResolved = ({ status }: Ticket): boolean => status === "fixed" || status === "closed";
export const reporterOf = ({ reporterName }: Ticket): string => reporterName || "un autre testeur";
export const fixedIn = ({ status, fixedInVersion }: Ticket) => status === "fixed" && fixedInVersion;

export function ticketAuthor(ticket: Ticket, { author, authorName }: TicketMessage): string {
  if (author === "team") return authorName || "Équipe Tavrelis";
  return isOwn(ticket) ? "Vous" : authorName || ticket.reporterName || "Testeur";
}

export const newAnswersText = (count: number) =>
  count > 0 && countLabel(count, "nouvelle réponse", "nouvelles réponses");

export function ticketsSubtitle(tickets: readonly Ticket[]): string {
  if (tickets.length === 0) return "Vos remontées de test : bugs, idées, questions";
  const own = tickets.filter(isOwn).length;
  const open = tickets.filter((ticket) => !isResolved(ticket)).length;
  return joinPresent([
    countLabel(tickets.length, "ticket") + (own < tickets.length ? ` dont ${own} à vous` : ""),
    open > 0 && `${open} en cours`,
    newAnswersText(tickets.filter(({ unread }) => unread).length),
  ]);
}

export interface TicketFilter {
  status: "open" | "resolved" | "all";
  author: "all" | "mine";
  query: string;
}

export function ticketMatches(ticket: Ticket, { status, author, query }: TicketFilter): boolean {
  if (status !== "all" && isResolved(ticket) !== (status === "resolved")) return false;
  if (author === "mine" && !isOwn(ticket)) return false;
  const { reference, title, screen, fixedInVersion, reporterName } = ticket;
  const labels = [ticketTypeBadge(ticket).label, ticketBadge(ticket).label];
  return [reference, title, ...labels, screen, fixedInVersion, reporterName].some((text) =>
    text?.toLowerCase().includes(query.trim().toLowerCase()),
  );
}
