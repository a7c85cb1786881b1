import { errorText } from "@/core/invoke";
import { isLocalId, type LocalDocument } from "@/domain/visits";
import type { Workspace } from "./workspace";

/**
 * Shows typed members of the open local file at once, and keeps them for its next write. That write may come
 * once the fitter has opened another wearer: its failure then says whose file it was.
 */
export function holdDraft(workspace: Workspace, members: Partial<LocalDocument>, failureTitle: string): void {
  const { currentFileId, fileDocument } = workspace.state;
  if (!currentFileId || !isLocalId(currentFileId) || !fileDocument) return;
  const notify = workspace.notifierFor();
  workspace.documents.hold(currentFileId, members, (error) =>
    notify("error", failureTitle, errorText(error)),
  );
  workspace.set({ fileDocument: { ...fileDocument, ...members } });
}

/** Resolves once all that was typed so far is written, or has failed to be. */
export async function flushSaves(workspace: Workspace): Promise<void> {
  await workspace.edits.inTurn(() => {});
  await workspace.documents.flush();
}
