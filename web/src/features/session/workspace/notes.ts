import { get_file_notes, refresh_file_notes } from "@/core/commands/notes";
import { sameAsBefore } from "@/domain/json";
import { type CachedNote, type FileView, fileLabels, newestFirst } from "@/domain/visits";
import { withFileDetails } from "./state";
import type { Workspace } from "./workspace";

/** The core's warning on file details whose notes could not be synchronised with the platform. */
const NOTES_NOT_SYNCHRONISED = "Notes Orvane indisponibles : version en cache affichée";

/**
 * Reading a platform file's details synchronises its notes as `refresh_file_notes` does: the platform's notes
 * of a file read live, without the warning, need no second request.
 */
export function noteDetailsRead(
  workspace: Workspace,
  id: string,
  { fromCache, warnings = [] }: FileView,
): void {
  if (!fromCache && !warnings.includes(NOTES_NOT_SYNCHRONISED)) workspace.refreshedNotes.add(id);
}

async function cachedNotesOf(fileId: string): Promise<CachedNote[] | null> {
  const reply = await get_file_notes(fileId).catch(() => null);
  return reply?.success ? reply.notes : null;
}

export async function loadFileNotes(workspace: Workspace): Promise<void> {
  const fileId = workspace.state.selectedFile?.fileId;
  const notes = fileId && (await cachedNotesOf(fileId));
  const { selectedFile, fileCache } = workspace.state;
  if (!notes || selectedFile?.fileId !== fileId) return;
  if (sameAsBefore(selectedFile.notes, notes) === selectedFile.notes) return;
  const cached = fileCache.get(fileId);
  workspace.set({
    selectedFile: { ...selectedFile, notes },
    fileCache: cached
      ? withFileDetails(fileCache, fileId, { ...cached, notes }, workspace.index.wearerFiles.files)
      : fileCache,
  });
}

async function gatherNotes(workspace: Workspace): Promise<void> {
  workspace.turns.notes += 1;
  const [latest, sameWearer] = [workspace.stillSame("notes"), workspace.stillSame("wearer")];
  const { files, localFiles } = workspace.index.wearerFiles;
  const labels = fileLabels({ files, localFiles });
  const byFile = [...files, ...localFiles].map(async ({ id: fileId }) => {
    const notes = (await cachedNotesOf(fileId)) ?? [];
    return notes.map((note) => ({ ...note, fileId, origin: labels.get(fileId) ?? "Dossier" }));
  });
  const wearerNotes = (await Promise.all(byFile)).flat().sort(newestFirst);
  const wearerId = workspace.wearer?.id;
  if (!latest() || !sameWearer() || !wearerId) return;
  workspace.set({ wearerNotes: sameAsBefore(workspace.state.wearerNotes, wearerNotes) });
  workspace.earlierNotes.set(wearerId, workspace.state.wearerNotes);
}

/** Reads the open file's notes and the wearer's again, from the cache. */
export async function refreshFileNotes(workspace: Workspace): Promise<void> {
  await Promise.all([loadFileNotes(workspace), gatherNotes(workspace)]);
}

/** Shows the cached notes, then those of the platform files that were not synchronised yet. */
export async function loadWearerNotes(workspace: Workspace, wanted: () => boolean): Promise<void> {
  await gatherNotes(workspace);
  const stale = workspace.index.wearerFiles.files.filter(({ id }) => !workspace.refreshedNotes.has(id));
  for (const { id } of stale) {
    if (!wanted()) return;
    // The file's details may have been read meanwhile.
    if (workspace.refreshedNotes.has(id)) continue;
    if (await refresh_file_notes(id).catch(() => false)) workspace.refreshedNotes.add(id);
  }
  if (stale.length > 0 && wanted()) await gatherNotes(workspace);
}
