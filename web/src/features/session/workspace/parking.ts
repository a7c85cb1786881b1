import { closeWearer, restoreSession } from "./open-wearer";
import type { ParkedSession } from "./state";
import type { Workspace } from "./workspace";

function park(workspace: Workspace): void {
  const { minimized, selectedWearer, currentFileId } = workspace.state;
  if (!selectedWearer) return;
  const entry = { ...selectedWearer, fileId: currentFileId, since: Date.now() };
  const isSame = ({ wearer }: ParkedSession) => wearer.id === entry.wearer.id;
  workspace.set({
    minimized: minimized.some(isSame)
      ? minimized.map((other) => (isSame(other) ? entry : other))
      : [entry, ...minimized],
  });
}

export function minimizeCurrentWearer(workspace: Workspace): void {
  park(workspace);
  closeWearer(workspace);
}

/** Parks the open wearer and restores this one. */
export function switchToSession(workspace: Workspace, entry: ParkedSession): void {
  if (entry.wearer.id === workspace.wearer?.id) return;
  park(workspace);
  void restoreSession(workspace, entry);
}

export function unparkWearer(workspace: Workspace, wearerId: string): void {
  workspace.set({ minimized: workspace.state.minimized.filter(({ wearer }) => wearer.id !== wearerId) });
}
