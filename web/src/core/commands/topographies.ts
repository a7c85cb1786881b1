import { boundedCache } from "@/domain/cache";
import type { Side } from "@/domain/side";
import type { Topography } from "@/domain/topography";
import type { KeptReplies, ReplyReader } from "../bridge";
import { invoke_command, type Outcome } from "../invoke";

/**
 * A topography read again, as a wearer opens again, most often comes back unchanged: some hundred kilobytes that
 * are then neither parsed nor compared point by point, and whose cornea and maps, worked out of that very
 * object, hold.
 */
const readTopographies: KeptReplies = boundedCache({
  name: "topographies read, as the core sent them",
  most: 12,
  wearerData: true,
});

/** `read`: see `invoke`. */
export const get_topography_points = (fileId: string, side: Side, read?: ReplyReader) =>
  invoke_command<Outcome<{ topography: Topography }>>(
    "get_topography_points",
    { fileId, side },
    readTopographies,
    read,
  );

/** A map as the core stores it on a local file's side. */
export const storedMap = ({ points, ringNumber, meridianNumber }: Topography) => ({
  points,
  ringNumber: ringNumber ?? null,
  meridianNumber: meridianNumber ?? null,
});

/** The maps written with a local file's document: both or neither. */
export type LocalMaps = Partial<Record<Side, ReturnType<typeof storedMap>>>;

export const save_local_topography = (fileId: string, side: Side, topography: Topography) =>
  invoke_command<Outcome>("save_local_topography", { fileId, side, ...storedMap(topography) });
