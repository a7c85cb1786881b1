import { useState } from "react";
import { formatDate } from "@/domain/dates";
import type { Side } from "@/domain/side";
import { joinPresent } from "@/domain/text";
import { oldestFirst } from "@/domain/visits";
import { type Wearer, wearerName } from "@/domain/wearers/wearer";
import { DifferenceDialog } from "@/features/import";
import { useWearerSession } from "@/features/session";

/** Compares the topographies that the wearer's files hold themselves: one that is only borrowed counts once. */
export function Differential({ wearer, onClose }: { wearer: Wearer; onClose(): void }) {
  const { visits, fileLabel, currentFileId, loadFileEyes, readTopography } = useWearerSession();
  const [files] = useState(() =>
    [...visits].sort(oldestFirst).map(({ id, local, label, createdAt }) => ({
      id,
      label: joinPresent([local ? label : fileLabel(id), formatDate(createdAt)]),
      local,
    })),
  );

  async function loadTopography(id: string, side: Side) {
    // A platform file's points reach the cache when the file is first read.
    const unread = files.some((file) => file.id === id && !file.local) && !(await loadFileEyes(id));
    const topography = await readTopography(id, side);
    if (unread && !topography) throw "Dossier illisible";
    return topography;
  }

  return (
    <DifferenceDialog
      wearerName={wearerName(wearer)}
      files={files}
      openFileId={currentFileId}
      loadTopography={loadTopography}
      onClose={onClose}
    />
  );
}
