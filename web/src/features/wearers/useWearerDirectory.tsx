import { type ReactNode, useCallback, useEffect, useRef, useState } from "react";
import { sync_pending_notes } from "@/core/commands/notes";
import {
  get_all_current_lenses,
  get_wearers_count,
  type SyncCounts,
  search_wearers,
  sync_wearers,
  type WearerOrder,
} from "@/core/commands/wearers";
import { requiredContext } from "@/core/context";
import { errorText } from "@/core/invoke";
import { useLatest } from "@/core/useLatest";
import { countLabel, joinPresent } from "@/domain/text";
import type { WearerSearchRow, WornLenses } from "@/domain/wearers/wearer";
import { useOnSignIn, useOnSignOut } from "@/features/account";
import { useNotify } from "@/ui/Toasts";
import { storedOrder, storeOrder } from "./order";

const EMPTY = {
  clientSearch: "",
  clientResults: [] as WearerSearchRow[],
  clientLoading: false,
  /** By wearer id. */
  currentLenses: {} as Record<string, WornLenses | undefined>,
  /** How many of the account's wearers the cache is known to hold. */
  syncCount: 0,
  syncing: false,
  lastSyncAt: null as Date | null,
};

function syncReport({ count, new: added, updated }: SyncCounts): [string, string] {
  const changes = joinPresent([
    added > 0 && countLabel(added, "nouveau", "nouveaux"),
    updated > 0 && `${updated} mis à jour`,
  ]);
  return [
    countLabel(count, "porteur synchronisé", "porteurs synchronisés"),
    changes || "Tout était déjà à jour.",
  ];
}

function useDirectoryState() {
  const notify = useNotify();
  const [state, setState] = useState(EMPTY);
  const [order, setOrderState] = useState(storedOrder);
  const latest = useLatest({ ...state, order });
  const change = useCallback(
    (fields: Partial<typeof EMPTY>) => setState((former) => ({ ...former, ...fields })),
    [],
  );

  // An answer is dropped when a newer search has started, or when the user has signed out since.
  const searchNumber = useRef(0);
  const signOuts = useRef(0);

  async function search(text = latest.current.clientSearch, by = latest.current.order) {
    const number = ++searchNumber.current;
    change({ clientLoading: true });
    const reply = await search_wearers(text.trim(), by).catch((error) =>
      console.error("Erreur recherche porteurs:", error),
    );
    if (number !== searchNumber.current) return;
    change({
      clientLoading: false,
      ...(reply?.success && { clientResults: reply.wearers, syncCount: reply.cacheSize }),
    });
  }

  const loadCurrentLenses = useCallback(async () => {
    const reply = await get_all_current_lenses().catch(() => null);
    if (!reply?.success) return;
    const currentLenses: typeof EMPTY.currentLenses = {};
    for (const lens of reply.lenses) {
      currentLenses[lens.wearerId] = {
        ...currentLenses[lens.wearerId],
        [lens.side === "OD" ? "OD" : "OG"]: lens,
      };
    }
    change({ currentLenses });
  }, [change]);

  async function loadFromCache() {
    void loadCurrentLenses();
    try {
      if ((await get_wearers_count()).count > 0) await search();
    } catch (error) {
      console.error("Erreur chargement porteurs:", error);
    }
  }

  async function syncClients({ silent = false } = {}) {
    const startedAt = signOuts.current;
    const sameUser = () => startedAt === signOuts.current;
    change({ syncing: true });
    try {
      const reply = await sync_wearers();
      if (!sameUser()) return;
      sync_pending_notes().catch((error) => console.error("Envoi des notes en attente:", error));
      if (!reply.success) throw reply.error || "Orvane n'a pas répondu.";
      change({ syncCount: reply.count, lastSyncAt: new Date() });
      await search();
      if (!silent) notify("success", ...syncReport(reply));
    } catch (error) {
      if (sameUser()) notify("error", "Synchronisation impossible", errorText(error));
    } finally {
      if (sameUser()) change({ syncing: false });
    }
  }

  function reset() {
    searchNumber.current += 1;
    signOuts.current += 1;
    setState(EMPTY);
  }

  const firstLoad = useRef(loadFromCache);
  useEffect(() => void firstLoad.current(), []);
  // The cache is read by account, so only now can it show this user's wearers.
  useOnSignIn(() => Promise.all([loadFromCache(), syncClients({ silent: true })]));
  useOnSignOut(reset);

  return {
    ...state,
    order,
    syncClients,
    loadCurrentLenses,
    /** With an empty cache, synchronises instead. */
    searchClients: (text?: string) => (state.syncCount > 0 ? search(text) : syncClients()),
    setClientSearch(clientSearch: string) {
      change({ clientSearch });
      if (state.syncCount > 0) void search(clientSearch);
    },
    setOrder(next: WearerOrder) {
      storeOrder(next);
      setOrderState(next);
      if (state.syncCount > 0) void search(undefined, next);
    },
  };
}

const [DirectoryContext, useWearerDirectory] =
  requiredContext<ReturnType<typeof useDirectoryState>>("useWearerDirectory");

export { useWearerDirectory };

export function WearerDirectoryProvider({ children }: { children: ReactNode }) {
  return <DirectoryContext value={useDirectoryState()}>{children}</DirectoryContext>;
}
