import { readStored, readStoredJson, writeStored } from "@/core/storage";
import { asArray, asObject, asText } from "@/domain/json";
import type { ParkedSession } from "./state";
import type { Workspace } from "./workspace";

/** The wearers set aside, kept from one run to the next; absent while there is none. */
export const PARKED_WEARERS = "minimizedSessions";
/** The sign-in name, in lower case, of the fitter who set them aside. */
const PARKED_BY = "minimizedSessionsUser";

const hasTextId = (value: unknown): value is { id: string } => asText(asObject(value).id) !== "";

/**
 * An entry as the list of wearers set aside draws it, or null. Kept by an earlier run or edited where it is
 * stored, what is not a file in its list is left out, and a file named otherwise than by its id is none.
 */
function readParkedSession(entry: unknown): ParkedSession | null {
  const { wearer, files, fileId, since } = asObject(entry);
  if (!hasTextId(wearer) || !Array.isArray(files)) return null;
  return {
    ...(entry as ParkedSession),
    files: files.filter(hasTextId) as ParkedSession["files"],
    fileId: asText(fileId) || null,
    since: Number.isFinite(since) ? (since as number) : 0,
  };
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
  let stored: readonly ParkedSession[] = asArray(readStoredJson(PARKED_WEARERS))
    .map(readParkedSession)
    .filter((entry) => entry !== null);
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
