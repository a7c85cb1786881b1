import { get_topography_points, save_local_topography } from "@/core/commands/topographies";
import { succeeded } from "@/core/invoke";
import { sameAccount } from "@/domain/cache";
import type { Side } from "@/domain/side";
import type { Topography } from "@/domain/topography";
import { type FileView, topoFileFor } from "@/domain/visits";
import type { Workspace } from "./workspace";

const keyOf = (fileId: string, side: Side) => `${fileId} ${side}`;

type Values = Record<string, unknown>;

const sameValues = (former: Values, next: Values, same = (a: unknown, b: unknown) => a === b) => {
  const keys = Object.keys(next);
  return keys.length === Object.keys(former).length && keys.every((key) => same(former[key], next[key]));
};

const samePoints = (former: unknown, next: unknown) =>
  former === next ||
  (Array.isArray(former) &&
    Array.isArray(next) &&
    former.length === next.length &&
    next.every((point, place) => sameValues(former[place], point)));

/** `former` itself when `next` holds the same values; a point's members are numbers or null. */
function unlessUnchanged(former: Topography | undefined, next: Topography): Topography {
  if (!former) return next;
  const same = (a: unknown, b: unknown) => a === b || samePoints(a, b);
  return sameValues(former as unknown as Values, next as unknown as Values, same) ? former : next;
}

/** The topography stored under a file. Null when it has none on this workstation. */
export function readTopography(workspace: Workspace, fileId: string, side: Side): Promise<Topography | null> {
  const key = keyOf(fileId, side);
  const { topographies, topographyReads: reads } = workspace;
  const kept = topographies.get(key);
  if (kept) return Promise.resolve(kept);
  const known = reads.get(key);
  if (known) return known;
  const sameAccountStill = sameAccount();
  const reading = get_topography_points(fileId, side)
    .then((reply) => {
      if (!reply.success || !reply.topography.points?.length) return null;
      const topography = unlessUnchanged(
        workspace.earlierTopographies.get(key)?.topography,
        reply.topography,
      );
      // Unless it was stored again meanwhile, another wearer opened or the fitter signed out.
      if (reads.get(key) === reading && sameAccountStill()) topographies.set(key, topography);
      return topography;
    })
    .finally(() => {
      if (reads.get(key) === reading) reads.delete(key);
    });
  reads.set(key, reading);
  return reading;
}

/** Before another wearer opens: the open one's topographies are read again if they come back. */
export function keepEarlier(workspace: Workspace): void {
  const { topographies, earlierTopographies: earlier } = workspace;
  const wearerId = workspace.wearer?.id;
  for (const [key, topography] of topographies.entries()) {
    const at = key.lastIndexOf(" ");
    const side = key.slice(at + 1) as Side;
    if (wearerId) earlier.set(key, { wearerId, fileId: key.slice(0, at), side, topography });
  }
  topographies.clear();
}

/**
 * A wearer opened again: the topographies that they were shown last time are read again at once, while their
 * files are being asked for, so that the file that opens finds them at hand.
 */
export function readEarlierAgain(workspace: Workspace, wearerId: string): void {
  for (const earlier of workspace.earlierTopographies.values()) {
    if (earlier.wearerId === wearerId)
      readTopography(workspace, earlier.fileId, earlier.side).catch(() => {});
  }
}

/** The longest that a file waits for its topographies before it is shown. */
const MOST_AWAITED_MS = 150;

/**
 * Reads the topographies that the file shows, unless they are at hand, and what `alongside` reads. Resolves once
 * all are read, or after a short moment: a file shown then has its cards drawn once, with their maps and
 * pictures, when the topographies are on this workstation, and waits little for one that comes from further
 * away. Undefined when nothing is read.
 */
export function readBeforeShowing(
  workspace: Workspace,
  file: FileView,
  alongside: () => Promise<unknown>[] = () => [],
): Promise<void> | undefined {
  const topographies = file.eyes.flatMap(({ side, hasTopography }) => {
    const source = topoFileFor(file, side);
    if (!hasTopography || workspace.topographies.has(keyOf(source, side))) return [];
    return [readTopography(workspace, source, side).catch(() => null)];
  });
  const reads = [...topographies, ...alongside().map((read) => read.catch(() => null))];
  if (reads.length === 0) return undefined;
  return new Promise((resolve) => {
    const moment = setTimeout(resolve, MOST_AWAITED_MS);
    void Promise.all(reads).then(() => {
      clearTimeout(moment);
      resolve();
    });
  });
}

export async function storeTopography(
  workspace: Workspace,
  fileId: string,
  side: Side,
  topography: Topography,
) {
  await succeeded(save_local_topography(fileId, side, topography));
  forgetTopography(workspace, fileId, side);
}

/** After a new map was stored under `fileId`, what was read of the side before is read again. */
export function forgetTopography(workspace: Workspace, fileId: string, side: Side) {
  workspace.topographies.delete(keyOf(fileId, side));
  workspace.earlierTopographies.delete(keyOf(fileId, side));
  workspace.topographyReads.delete(keyOf(fileId, side));
}

/** The one that the open wearer was shown last time under `key`, while it is read again. */
function shownLastTime(workspace: Workspace, key: string): Topography | undefined {
  const earlier = workspace.earlierTopographies.get(key);
  const reading = workspace.topographyReads.has(key);
  return reading && earlier?.wearerId === workspace.wearer?.id ? earlier?.topography : undefined;
}

/**
 * Shows, as the open file's topography of a side, the one stored under `source`. One being read again for a
 * wearer opened again shows as they saw it meanwhile: found unchanged, it draws nothing more.
 */
export async function loadTopoPoints(workspace: Workspace, fileId: string, side: Side, source = fileId) {
  const show = (topography: Topography | null | undefined, loading = false) => {
    const { currentFileId, topoPoints, topoLoading, topoMissing } = workspace.state;
    const shown = topography ?? undefined;
    const missing = !loading && !topography;
    if (currentFileId !== fileId) return;
    if (topoPoints[side] === shown && topoLoading[side] === loading && topoMissing[side] === missing) return;
    workspace.set({
      topoPoints: { ...topoPoints, [side]: shown },
      topoLoading: { ...topoLoading, [side]: loading },
      topoMissing: { ...topoMissing, [side]: missing },
    });
  };
  const key = keyOf(source, side);
  const kept = workspace.topographies.get(key);
  const meanwhile = kept ?? shownLastTime(workspace, key);
  show(meanwhile, !meanwhile);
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
