import { get_topography_points, save_local_topography } from "@/core/commands/topographies";
import { succeeded } from "@/core/invoke";
import type { Side } from "@/domain/side";
import type { Topography } from "@/domain/topography";
import { type FileView, topoFileFor } from "@/domain/visits";
import type { Workspace } from "./workspace";

const MOST_KEPT = 12;

const keyOf = (fileId: string, side: Side) => `${fileId} ${side}`;

/** The topography stored under a file. Null when it has none on this workstation. */
export function readTopography(workspace: Workspace, fileId: string, side: Side): Promise<Topography | null> {
  const key = keyOf(fileId, side);
  const { topographies, topographyReads: reads } = workspace;
  const kept = topographies.get(key);
  if (kept) return Promise.resolve(kept);
  const known = reads.get(key);
  if (known) return known;
  const reading = get_topography_points(fileId, side)
    .then((reply) => {
      if (!reply.success || !reply.topography.points?.length) return null;
      // Unless it was stored again meanwhile, or another wearer opened.
      if (reads.get(key) === reading) keep(topographies, key, reply.topography);
      return reply.topography;
    })
    .finally(() => {
      if (reads.get(key) === reading) reads.delete(key);
    });
  reads.set(key, reading);
  return reading;
}

function keep(topographies: Map<string, Topography>, key: string, topography: Topography) {
  if (topographies.size >= MOST_KEPT) topographies.delete([...topographies.keys()][0]);
  topographies.set(key, topography);
}

export async function storeTopography(
  workspace: Workspace,
  fileId: string,
  side: Side,
  topography: Topography,
) {
  await succeeded(save_local_topography(fileId, side, topography));
  workspace.topographies.delete(keyOf(fileId, side));
  workspace.topographyReads.delete(keyOf(fileId, side));
}

/** Shows, as the open file's topography of a side, the one stored under `source`. */
export async function loadTopoPoints(workspace: Workspace, fileId: string, side: Side, source = fileId) {
  const show = (topography: Topography | null | undefined, loading = false) => {
    const { currentFileId, topoPoints, topoLoading, topoMissing } = workspace.state;
    if (currentFileId !== fileId) return;
    workspace.set({
      topoPoints: { ...topoPoints, [side]: topography ?? undefined },
      topoLoading: { ...topoLoading, [side]: loading },
      topoMissing: { ...topoMissing, [side]: !loading && !topography },
    });
  };
  const kept = workspace.topographies.get(keyOf(source, side));
  show(kept, !kept);
  if (kept) return;
  try {
    show(await readTopography(workspace, source, side));
  } catch (error) {
    console.error("Erreur chargement topo:", error);
    show(null);
  }
}

/** Loads those of the file's topographies that are neither shown nor on their way. */
export function autoLoadTopos(workspace: Workspace, file: FileView): void {
  const { topoPoints, topoLoading } = workspace.state;
  for (const { side, hasTopography } of file.eyes) {
    if (!hasTopography || topoPoints[side] || topoLoading[side]) continue;
    void loadTopoPoints(workspace, file.fileId, side, topoFileFor(file, side));
  }
}
