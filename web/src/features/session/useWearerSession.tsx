import { type ReactNode, useEffect, useLayoutEffect, useMemo, useState } from "react";
import { useBeforeClose } from "@/core/closing";
import { sync_pending_notes } from "@/core/commands/notes";
import { requiredContext } from "@/core/context";
import { useNavigation } from "@/core/navigation";
import { useLatest } from "@/core/useLatest";
import type { WornLenses } from "@/domain/wearers/wearer";
import { useAuth, useOnSignOut } from "@/features/account";
import { useImportState, useSources } from "@/features/import";
import { useWearerDirectory } from "@/features/wearers";
import { useAsk } from "@/ui/Confirm";
import { useEscapeFallback } from "@/ui/escape";
import { useNotify } from "@/ui/Toasts";
import { loadWearerNotes } from "./workspace/notes";
import { bindOperations, type Operations } from "./workspace/operations";
import { keepParkedWearers } from "./workspace/parking";
import { describeSelection } from "./workspace/selection";
import type { SessionState } from "./workspace/state";
import type { VisitIndex } from "./workspace/visit-index";
import { type Surroundings, Workspace } from "./workspace/workspace";

/** The open wearer and file, what follows from them, and all that can be done to them. */
export type WearerSession = SessionState &
  VisitIndex &
  ReturnType<typeof describeSelection> &
  Operations & { wornLenses: WornLenses };

const [SessionContext, useWearerSession] = requiredContext<WearerSession>("useWearerSession");

export { useWearerSession };

const NOTHING_WORN: WornLenses = {};

export function WearerSessionProvider({ children }: { children: ReactNode }) {
  const surroundings = useSurroundings();
  const latestSurroundings = useLatest(surroundings);
  const [{ workspace, operations }] = useState(() => {
    const workspace = new Workspace(latestSurroundings);
    keepParkedWearers(workspace);
    return { workspace, operations: bindOperations(workspace) };
  });
  const { state, index } = useSnapshot(workspace);
  const wornLenses = surroundings.currentLenses[state.selectedWearer?.wearer.id ?? ""] ?? NOTHING_WORN;

  useWearerNotes(workspace, index);
  usePendingNotes(operations.refreshFileNotes);
  useOnSignOut(operations.resetSession);
  useBeforeClose(operations.flushSaves);
  useEscapeFallback(operations.closeWearer, state.selectedWearer !== null);

  const session = useMemo(
    () => ({ ...state, ...index, ...describeSelection(state, index), ...operations, wornLenses }),
    [state, index, operations, wornLenses],
  );
  return <SessionContext value={session}>{children}</SessionContext>;
}

/** Plain state rather than an external store, so that React draws the successive steps of an operation once. */
function useSnapshot(workspace: Workspace) {
  const [snapshot, setSnapshot] = useState({ state: workspace.state, index: workspace.index });
  useLayoutEffect(() => {
    const take = () => setSnapshot({ state: workspace.state, index: workspace.index });
    take();
    return workspace.subscribe(take);
  }, [workspace]);
  return snapshot;
}

function useSurroundings(): Surroundings {
  const { navigate } = useNavigation();
  const { currentLenses, loadCurrentLenses } = useWearerDirectory();
  return {
    notify: useNotify(),
    ask: useAsk(),
    staff: useAuth().isStaff,
    showWearerPage: () => navigate("clients"),
    currentLenses,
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
