import type { Side } from "@/domain/side";
import type { Topography } from "@/domain/topography";
import { type FileView, type PlatformFile, readEyes } from "@/domain/visits";
import type { Wearer } from "@/domain/wearers/wearer";
import { invoke_command, type Outcome } from "../invoke";

type WearerDetails = Outcome<{ wearer: Wearer; files: PlatformFile[] }>;

/**
 * `followUps: false` leaves the follow-ups out, and spares a read of each file that has some. `keep: true`
 * keeps the list so read for `get_kept_opening`.
 */
export const get_wearer_details = (wearerId: string, { followUps = true, keep = false } = {}) =>
  invoke_command<WearerDetails>("get_wearer_details", {
    wearerId,
    ...(followUps ? {} : { followUps }),
    ...(keep ? { keep } : {}),
  });

const withEyes = (reply: Outcome<FileView>): Outcome<FileView> =>
  reply.success ? { ...reply, eyes: readEyes(reply.eyes) } : reply;

/** `keep: true` keeps the file, when the platform gave it whole, for `get_kept_opening`. */
export async function get_file_details(fileId: string, { keep = false } = {}): Promise<Outcome<FileView>> {
  return withEyes(
    await invoke_command<Outcome<FileView>>("get_file_details", { fileId, ...(keep ? { keep } : {}) }),
  );
}

/**
 * What the two above kept of the wearer, for the user signed in, as they gave it: the wearer's list, the files
 * of it that were kept, by id, and the file the phone's page opens on (`latest`, when it was kept) with its
 * topographies by side, as `get_topography_points` gives them, unless `maps` is false. Nothing of the platform
 * is read.
 */
export async function get_kept_opening(wearerId: string, { maps = true } = {}) {
  const reply = await invoke_command<
    Outcome<{
      wearer: WearerDetails | null;
      files: Record<string, Outcome<FileView>>;
      latest: string | null;
      topographies: Partial<Record<Side, Outcome<{ topography: Topography }>>>;
    }>
  >("get_kept_opening", { wearerId, ...(maps ? {} : { maps }) });
  if (!reply.success) return { wearer: null, files: {}, latest: null, topographies: {} };
  const files = Object.fromEntries(
    Object.entries(reply.files ?? {}).map(([id, file]) => [id, withEyes(file)]),
  );
  return {
    wearer: reply.wearer?.success ? reply.wearer : null,
    files,
    latest: reply.latest ?? null,
    topographies: reply.topographies ?? {},
  };
}
