import { type Dispatch, type ReactNode, type SetStateAction, useEffect, useState } from "react";
import { requiredContext } from "@/core/context";
import { type AppPage, useNavigation } from "@/core/navigation";
import { readStoredJson, writeStored } from "@/core/storage";
import {
  draftOf,
  readTicketDrafts,
  storedDraftsText,
  type TicketDraft,
  type TicketScreen,
  type TicketSubject,
  withDraftOf,
} from "@/domain/support";
import { isLocalId } from "@/domain/visits";
import { useAuth } from "@/features/account";
import { useWearerSession } from "@/features/session";

const STORAGE_KEY = "ticketDraft";

type Draft = TicketDraft | null;

/**
 * The unfinished ticket of the fitter signed in. It outlives the window, except for its screenshots; the next
 * fitter to sign in on the workstation does not see it, and it waits for its writer.
 */
const [DraftContext, useTicketDraft] =
  requiredContext<[Draft, Dispatch<SetStateAction<Draft>>]>("useTicketDraft");

export { useTicketDraft };

export function TicketDraftProvider({ children }: { children: ReactNode }) {
  const { authenticated, username } = useAuth().authStatus;
  const writer = (authenticated && username) || null;
  const [drafts, setDrafts] = useState(() => readTicketDrafts(readStoredJson(STORAGE_KEY)));
  const stored = storedDraftsText(drafts);
  useEffect(() => writeStored(STORAGE_KEY, stored), [stored]);

  const draft = draftOf(drafts, writer);
  const setDraft: Dispatch<SetStateAction<Draft>> = (change) =>
    setDrafts((all) => {
      const former = draftOf(all, writer);
      return withDraftOf(all, writer, typeof change === "function" ? change(former) : change);
    });
  return <DraftContext value={[draft, setDraft]}>{children}</DraftContext>;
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
