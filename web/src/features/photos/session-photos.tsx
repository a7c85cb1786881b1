import { useMemo } from "react";
import { boardVisits } from "@/domain/photos";
import { otherSide, type Side } from "@/domain/side";
import { wearerName } from "@/domain/wearers/wearer";
import { useWearerSession } from "@/features/session";
import { AttachmentsPanel } from "./album/AttachmentsPanel";
import { PhotodocumentationDialog } from "./board/PhotodocumentationDialog";

/** The album of one eye of the open file. A follow-up shares its first file's, and marks what it adds. */
export function EyeAlbum({ side }: { side: Side }) {
  const { selectedWearer, selectedFile, albumOf, fileLabel, followupLabels, photoLabel } = useWearerSession();
  if (!selectedWearer || !selectedFile) return null;
  const albumId = albumOf(side);
  const otherAlbumId = albumOf(otherSide(side));
  return (
    <AttachmentsPanel
      fileId={albumId}
      side={side}
      otherSideFileId={otherAlbumId === albumId ? null : otherAlbumId}
      followupId={albumId === selectedFile.fileId ? null : selectedFile.fileId}
      albumLabel={fileLabel(albumId)}
      followupLabels={followupLabels}
      label={photoLabel(selectedFile.fileId)}
      owner={wearerName(selectedWearer.wearer)}
    />
  );
}

/** The photodocumentation of the open wearer. */
export function WearerPhotodocumentation({ onClose }: { onClose: () => void }) {
  const { selectedWearer, selectedFile, wearerFiles, fileCache, loadFileEyes } = useWearerSession();
  const visits = useMemo(() => boardVisits(wearerFiles), [wearerFiles]);
  if (!selectedWearer) return null;
  return (
    <PhotodocumentationDialog
      wearerName={wearerName(selectedWearer.wearer)}
      visits={visits}
      currentVisitId={selectedFile?.fileId}
      knownFileIds={[...fileCache.keys()]}
      loadEyes={async (id) => (await loadFileEyes(id))?.eyes}
      onClose={onClose}
    />
  );
}
