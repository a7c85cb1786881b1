import { readControlEntry } from "@/domain/follow-up";
import { reportKindOf } from "@/domain/report";
import { bySide } from "@/domain/side";
import { useWearerSession } from "@/features/session";
import { ReportDialog } from "./ReportDialog";

/** The report on the file that the wearer session has open. */
export function OpenFileReport({ onClose }: { onClose(): void }) {
  const session = useWearerSession();
  const { selectedWearer, selectedFile: file } = session;
  if (!selectedWearer || !file) return null;

  const visit = session.visits.find(({ id }) => id === file.fileId);
  // A local file has no prescriber: it has that of the platform file it comes from.
  const platformFile = session.fileCache.get(session.noteTargetOf(file.fileId));
  return (
    <ReportDialog
      key={file.fileId}
      kind={reportKindOf(session.isLocalFile ? session.selectedLocalKind : undefined)}
      wearer={selectedWearer.wearer}
      file={file}
      albums={bySide(session.albumOf)}
      motif={visit?.motif}
      fileDate={visit?.createdAt}
      prescriberId={file.prescriberId ?? platformFile?.prescriberId}
      topos={session.topoPoints}
      control={bySide((side) => readControlEntry(session.controlData[side]))}
      onClose={onClose}
    />
  );
}
