import { orvane_auth_status, orvane_logout } from "@/core/commands/auth";
import { get_file_details, get_wearer_details } from "@/core/commands/files";
import { get_topography_points } from "@/core/commands/topographies";
import { search_wearers, set_wearer_local_info, sync_wearers } from "@/core/commands/wearers";
import { succeeded } from "@/core/invoke";
import { createQueue } from "@/core/queue";
import { readWearerCard } from "@/core/wearer-card";
import type { Side } from "@/domain/side";
import { firstFiles } from "@/domain/visits";
import { readCard } from "@/domain/wearers/card";
import type { PhoneDataSource } from "./data-source";

const getFile = (id: string) => succeeded(get_file_details(id), "Dossier introuvable");

async function cachedPoints(fileId: string, side: Side) {
  const reply = await get_topography_points(fileId, side);
  return reply.success && reply.topography?.points?.length ? reply.topography.points : null;
}

export function createPlatformSource(): PhoneDataSource {
  const fileLoads = new Map<string, Promise<unknown>>();
  // A card reopened at once must show what was just saved.
  const inTurn = createQueue();

  /** Reading a file is what brings its topographies into the cache. */
  function loadOnce(fileId: string) {
    const load =
      fileLoads.get(fileId) ??
      getFile(fileId).catch((error) => {
        fileLoads.delete(fileId);
        throw error;
      });
    fileLoads.set(fileId, load);
    return load;
  }

  return {
    kind: "orvane",
    async accountLabel() {
      const { accounts, displayName, username } = await orvane_auth_status();
      return accounts?.[0]?.name || displayName || username || "Orvane";
    },
    searchWearers: async (query) =>
      (await succeeded(search_wearers(query), "Recherche impossible")).wearers ?? [],
    syncWearers: async () => (await succeeded(sync_wearers(), "Synchronisation impossible")).count ?? 0,
    async getWearer(id) {
      const { wearer, files } = await succeeded(get_wearer_details(id), "Porteur introuvable");
      const oldestFirst = firstFiles(files ?? []).sort((a, b) =>
        (a.createdAt ?? "").localeCompare(b.createdAt ?? ""),
      );
      return { wearer, files: oldestFirst };
    },
    getFile,
    async getTopography(fileId, side) {
      const cached = await cachedPoints(fileId, side);
      if (cached) return cached;
      await loadOnce(fileId);
      return cachedPoints(fileId, side);
    },
    getWearerInfo: (id) => inTurn(() => readWearerCard(id)).then(readCard),
    async saveWearerInfo(id, data) {
      if (!(await inTurn(() => set_wearer_local_info(id, { ...data }))).success)
        throw "Fiche non enregistrée";
    },
    async signOut() {
      await orvane_logout();
    },
  };
}
