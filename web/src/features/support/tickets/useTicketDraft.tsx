import { type Dispatch, type ReactNode, type SetStateAction, useEffect, useState } from "react";
import { requiredContext } from "@/core/context";
import { type AppPage, useNavigation } from "@/core/navigation";
import { readStoredJson, writeStored } from "@/core/storage";
import {
  readTicketDraft,
  storedDraftText,
  type TicketDraft,
  type TicketScreen,
  type TicketSubject,
} from "@/domain/support";
import { isLocalId } from "@/domain/visits";
import { useWearerSession } from "@/features/session";

const STORAGE_KEY = "ticketDraft";

type Draft = TicketDraft | null;

/** The unfinished ticket. It outlives the window, except for its screenshots. */
const [DraftContext, useTicketDraft] =
  requiredContext<[Draft, Dispatch<SetStateAction<Draft>>]>("useTicketDraft");

export { useTicketDraft };

export function TicketDraftProvider({ children }: { children: ReactNode }) {
  const state = useState(() => readTicketDraft(readStoredJson(STORAGE_KEY)));
  const stored = storedDraftText(state[0]);
  useEffect(() => writeStored(STORAGE_KEY, stored), [stored]);
  return <DraftContext value={state}>{children}</DraftContext>;
}

const SCREENS: Partial<Record<AppPage, TicketScreen>> = {
  clients: "Porteurs",
  topos: "Topographies",
  orders: "Historique des commandes",
  folders: "Sources (dossiers surveillés)",
  account: "Compte / connexion",
};

/** What the fitter was looking at before coming to the tickets. */
export function useTicketSubject(): Partial<TicketSubject> {
  const { ticketOrigin } = useNavigation();
  const { selectedWearer, selectedFile: file, fileLabel } = useWearerSession();
  if (ticketOrigin !== "clients" || !selectedWearer) return { screen: SCREENS[ticketOrigin] ?? "" };
  const related = [file?.fileId, file?.lensSources?.OD, file?.lensSources?.OG, file?.topoFileId];
  return {
    screen: "Fiche porteur / dossier",
    fileRef: related.find((id) => id && !isLocalId(id)) ?? null,
    fileLabel: fileLabel(file?.fileId),
  };
}
