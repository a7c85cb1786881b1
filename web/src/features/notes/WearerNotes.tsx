import { wearerName } from "@/domain/wearers/wearer";
import { useAuth } from "@/features/account";
import { useWearerSession } from "@/features/session";
import { NotesDrawer } from "./NotesDrawer";
import { typingKey } from "./typed-notes";

/**
 * The notes drawer of the open wearer. It lists the notes of all their files, also while no file is shown
 * or the one asked for could not be loaded; new notes go to the file on screen.
 */
export function WearerNotes() {
  const session = useWearerSession();
  const { authStatus, isStaff } = useAuth();
  if (!session.selectedWearer) return null;
  const shown = session.selectedFile?.fileId ?? session.currentFileId;
  const target = shown ? session.noteTargetOf(shown) : null;
  return (
    <NotesDrawer
      typingKey={typingKey(
        authStatus.authenticated ? authStatus.username : null,
        session.selectedWearer.wearer.id,
      )}
      wearerName={wearerName(session.selectedWearer.wearer)}
      fileId={target}
      targetLabel={target && session.fileLabel(target)}
      currentFileId={shown}
      notes={session.wearerNotes}
      open={session.showNotes}
      onClose={() => session.setShowNotes(false)}
      author={authStatus.displayName || authStatus.username || "Local"}
      tavrelis={isStaff}
      onNotesChanged={session.refreshFileNotes}
    />
  );
}
