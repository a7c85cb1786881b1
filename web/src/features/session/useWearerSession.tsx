import { type ReactNode, useEffect, useLayoutEffect, useState } from "react";
import { useBeforeClose } from "@/core/closing";
import { sync_pending_notes } from "@/core/commands/notes";
import { requiredContext } from "@/core/context";
import { useNavigation } from "@/core/navigation";
import { type Store, useTrackedStore } from "@/core/tracked-store";
import { useLatest } from "@/core/useLatest";
import { useAuth, useOnSignOut } from "@/features/account";
import { useImportState, useSources } from "@/features/import";
import { useWearerDirectory } from "@/features/wearers";
import { useAsk } from "@/ui/Confirm";
import { useEscapeFallback } from "@/ui/escape";
import { useNotify, useWithdrawToast } from "@/ui/Toasts";
import { useWearerListShown } from "./list-shown";
import { createSessionStore, type WearerSession } from "./session-store";
import { loadWearerNotes } from "./workspace/notes";
import { keepParkedFor, keepParkedWearers } from "./workspace/parked-storage";
import type { VisitIndex } from "./workspace/visit-index";
import { type Surroundings, Workspace } from "./workspace/workspace";

const [SessionContext, useSessionStore] = requiredContext<Store<WearerSession>>("useWearerSession");

/** The caller is drawn again only when a member that it reads changes. */
export const useWearerSession = (): WearerSession => useTrackedStore(useSessionStore());

export function WearerSessionProvider({ children }: { children: ReactNode }) {
  const surroundings = useLatest(useSurroundings());
  const [{ workspace, store }] = useState(() => {
    const workspace = new Workspace(surroundings);
    keepParkedWearers(workspace);
    return { workspace, store: createSessionStore(workspace) };
  });
  const session = useTrackedStore(store);
  const { currentLenses, syncCount } = useWearerDirectory();
  const { page } = useNavigation();
  const { authenticated, username } = useAuth().authStatus;
  useEffect(() => {
    if (authenticated && username) keepParkedFor(workspace, username);
  }, [workspace, authenticated, username]);
  useWearerListShown(page === "clients" && authenticated && syncCount > 0 && !session.selectedWearer);

  useLayoutEffect(() => workspace.set({ currentLenses }), [workspace, currentLenses]);
  useWearerNotes(workspace, session);
  usePendingNotes(session.refreshFileNotes);
  useOnSignOut(session.resetSession);
  useBeforeClose(session.flushSaves);
  useEscapeFallback(session.closeWearer, session.selectedWearer !== null);

  return <SessionContext value={store}>{children}</SessionContext>;
}

function useSurroundings(): Surroundings {
  const { navigate } = useNavigation();
  const { loadCurrentLenses } = useWearerDirectory();
  return {
    notify: useNotify(),
    withdrawToast: useWithdrawToast(),
    ask: useAsk(),
    staff: useAuth().isStaff,
    showWearerPage: () => navigate("clients"),
    loadCurrentLenses,
    rescanAll: useSources().rescanAll,
    exams: useImportState(),
  };
}

/** Reads the wearer's notes again whenever their files change. */
function useWearerNotes(workspace: Workspace, { visits }: VisitIndex) {
  const key = visits.length > 0 && `${workspace.turns.wearer} ${visits.map(({ id }) => id)}`;
  useEffect(() => {
    if (!key) return workspace.set({ wearerNotes: [] });
    let wanted = true;
    void loadWearerNotes(workspace, () => wanted);
    return () => {
      wanted = false;
    };
  }, [workspace, key]);
}

/** Sends the notes written offline: at sign-in, and each time the network comes back. */
function usePendingNotes(onSent: () => void) {
  const { authenticated } = useAuth().authStatus;
  useEffect(() => {
    if (!authenticated) return;
    const send = () =>
      sync_pending_notes().then(
        (reply) => reply.success && reply.files > 0 && onSent(),
        (error) => console.error("Envoi des notes en attente:", error),
      );
    void send();
    window.addEventListener("online", send);
    return () => window.removeEventListener("online", send);
  }, [authenticated, onSent]);
}
