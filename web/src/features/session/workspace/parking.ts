import { readStoredJson, writeStored } from "@/core/storage";
import { asArray, asObject } from "@/domain/json";
import { closeWearer, restoreSession } from "./open-wearer";
import type { ParkedSession } from "./state";
import type { Workspace } from "./workspace";

const STORAGE_KEY = "minimizedSessions";

function isParkedSession(entry: unknown): entry is ParkedSession {
  const { wearer, files } = asObject(entry);
  return Boolean(asObject(wearer).id) && Array.isArray(files);
}

/** While a parked wearer is open, their entry follows the file that is shown. */
function followOpenWearer(workspace: Workspace): void {
  const { minimized, selectedWearer, selectedFile, filesLoading } = workspace.state;
  const entry = minimized.find(({ wearer }) => wearer.id === selectedWearer?.wearer.id);
  if (!entry || !selectedWearer || filesLoading) return;
  const fileId = selectedFile?.fileId ?? entry.fileId;
  if (fileId === entry.fileId && selectedWearer.files === entry.files) return;
  const updated = { ...entry, fileId, files: selectedWearer.files };
  workspace.set({ minimized: minimized.map((other) => (other === entry ? updated : other)) });
}

/** Brings back the wearers parked before the last closing, and stores every change of their list. */
export function keepParkedWearers(workspace: Workspace): void {
  let stored: readonly ParkedSession[] = asArray(readStoredJson(STORAGE_KEY)).filter(isParkedSession);
  workspace.set({ minimized: stored });
  workspace.subscribe(() => {
    followOpenWearer(workspace);
    if (workspace.state.minimized === stored) return;
    stored = workspace.state.minimized;
    writeStored(STORAGE_KEY, stored.length > 0 ? JSON.stringify(stored) : null);
  });
}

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
