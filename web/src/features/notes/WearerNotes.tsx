import { useAuth } from "@/features/account";
import { useWearerSession } from "@/features/session";
import { NotesDrawer } from "./NotesDrawer";

/** The notes drawer of the open wearer, for as long as one of their files is shown. */
export function WearerNotes() {
  const session = useWearerSession();
  const { authStatus, isStaff } = useAuth();
  if (!session.selectedFile) return null;
  const shown = session.selectedFile.fileId;
  const target = session.noteTargetOf(shown);
  return (
    <NotesDrawer
      fileId={target}
      targetLabel={session.fileLabel(target)}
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
