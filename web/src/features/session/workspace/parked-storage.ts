import { readStored, readStoredJson, writeStored } from "@/core/storage";
import { asArray, asObject } from "@/domain/json";
import type { ParkedSession } from "./state";
import type { Workspace } from "./workspace";

/** The wearers set aside, kept from one run to the next; absent while there is none. */
export const PARKED_WEARERS = "minimizedSessions";
/** The sign-in name, in lower case, of the fitter who set them aside. */
const PARKED_BY = "minimizedSessionsUser";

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
  let stored: readonly ParkedSession[] = asArray(readStoredJson(PARKED_WEARERS)).filter(isParkedSession);
  workspace.set({ minimized: stored });
  workspace.subscribe(() => {
    followOpenWearer(workspace);
    if (workspace.state.minimized === stored) return;
    stored = workspace.state.minimized;
    writeStored(PARKED_WEARERS, stored.length > 0 ? JSON.stringify(stored) : null);
  });
}

/**
 * At each sign-in: the wearers that another fitter set aside, in a run that ended without signing out, are not
 * shown to this one.
 */
export function keepParkedFor(workspace: Workspace, username: string): void {
  const user = username.toLowerCase();
  const parkedBy = readStored(PARKED_BY);
  if (parkedBy !== null && parkedBy !== user) workspace.set({ minimized: [] });
  writeStored(PARKED_BY, user);
}
