import { bySide } from "@/domain/side";
import { wearerName } from "@/domain/wearers/wearer";
import { useWearerSession } from "@/features/session";
import { VevuderPanel } from "./VevuderPanel";

/** The open file, when it is a scleral fitting or its control. */
export function VevuderFile() {
  const session = useWearerSession();
  const { selectedWearer, selectedFile, vevuderData } = session;
  if (!selectedWearer || !selectedFile || !vevuderData) return null;
  const { fileId, eyes } = selectedFile;
  return (
    <VevuderPanel
      key={fileId}
      fileId={fileId}
      value={vevuderData}
      onChange={session.saveVevuderData}
      eyes={eyes}
      topoPoints={bySide((side) => session.topoPoints[side]?.points)}
      sourceLabel={session.fileLabel(vevuderData.visit?.sourceId)}
      photoLabel={session.photoLabel(fileId)}
      owner={wearerName(selectedWearer.wearer)}
      onNewControl={() => session.createVevuderControl(fileId)}
    />
  );
}
