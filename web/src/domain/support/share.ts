import type { PerSide } from "../side";
import { joinPresent } from "../text";
import { badgeOf, type StatusBadge } from "./texts";

/** The wearer and file that a share was made from, known on this workstation alone. */
export interface ShareOriginRecord {
  wearerId: string;
  fileId: string;
  lastName: string | null;
  firstName: string | null;
  birthDate: string | null;
  includeName: boolean;
}

export interface ProposedParameter {
  name: string;
  previous?: string | number | null;
  value: string | number;
}

export interface ShareMessage {
  id: string;
  /** "team" for the support, anything else for the fitter. */
  author: string;
  by?: string | null;
  at: string;
  text: string;
  proposal?: PerSide<ProposedParameter[] | null> | null;
}

export interface Share {
  id: string;
  clientId?: string;
  reference: string;
  status: string;
  unread?: boolean;
  wearerLabel?: string | null;
  dossierLabel?: string | null;
  createdAt?: string | null;
  submittedAt?: string | null;
  messageCount?: number;
  lastMessageAt?: string | null;
  /** Only in the list. */
  origin?: ShareOriginRecord;
  /** Only when it is read by itself. */
  messages?: ShareMessage[];
}

const STATUSES: Record<string, StatusBadge> = {
  draft: { label: "Envoi à terminer", tone: "neutral" },
  new: { label: "Envoyé", tone: "info" },
  in_progress: { label: "Pris en charge", tone: "warning" },
  answered: { label: "Réponse reçue", tone: "success" },
  closed: { label: "Clos", tone: "neutral" },
  withdrawn: { label: "Retiré", tone: "neutral" },
};

export const shareBadge = ({ status }: Share): StatusBadge => badgeOf(STATUSES, status);

/** Whether the support sees it. */
export const isSubmitted = ({ status }: Share): boolean => status !== "draft" && status !== "withdrawn";

export function shareName({ origin, wearerLabel }: Share): string {
  if (origin?.lastName) return joinPresent([origin.lastName, origin.firstName], " ").trim();
  return wearerLabel || "Porteur retiré";
}

export function shareMatches(share: Share, query: string): boolean {
  const text = joinPresent([share.reference, shareName(share), share.wearerLabel, share.dossierLabel], " ");
  const words = query.toLowerCase().split(/\s+/);
  return words.every((word) => text.toLowerCase().includes(word));
}
