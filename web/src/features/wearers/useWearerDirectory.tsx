import { type ReactNode, useCallback, useEffect, useMemo, useRef, useState } from "react";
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
import { sameAsBefore } from "@/domain/json";
import { countLabel, joinPresent } from "@/domain/text";
import { searchProblem, type WearerSearchRow, type WornLenses } from "@/domain/wearers/wearer";
import { useOnSignIn, useOnSignOut } from "@/features/account";
import { useNotify } from "@/ui/Toasts";
import { storedOrder, storeOrder } from "./order";

// What a keystroke changes, apart from the rest, so that it redraws the search box and the list alone.
const NO_SEARCH = {
  clientSearch: "",
  clientResults: [] as WearerSearchRow[],
  /** The trimmed text that `clientResults` were found for: while a newer search runs, an older one. */
  clientResultsFor: "",
  clientLoading: false,
};

const EMPTY = {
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

/** `found`, in which a wearer that the list already shows, unchanged, is that very row: it is not drawn again. */
function keepShownRows(shown: WearerSearchRow[], found: WearerSearchRow[]): WearerSearchRow[] {
  const shownById = new Map(shown.map((wearer) => [wearer.id, wearer]));
  return sameAsBefore(
    shown,
    found.map((wearer) => sameAsBefore(shownById.get(wearer.id), wearer)),
  );
}

type Actions = Record<string, (...args: never[]) => unknown>;

/**
 * Functions that keep their identity from one render to the next and call those of the latest one, so that a
 * part of the page that takes only them and a few values is not drawn again at each keystroke.
 */
function useSteady<T extends Actions>(functions: T): T {
  const latest = useLatest(functions);
  const [steady] = useState(() => {
    const calls: Actions = {};
    for (const name of Object.keys(functions)) {
      calls[name] = (...args) => latest.current[name](...args);
    }
    return calls as T;
  });
  return steady;
}

function useDirectoryState() {
  const notify = useNotify();
  const [state, setState] = useState(EMPTY);
  const [searchState, setSearchState] = useState(NO_SEARCH);
  const [order, setOrderState] = useState(storedOrder);
  const latest = useLatest({ ...state, ...searchState, order });
  const change = useCallback(
    (fields: Partial<typeof EMPTY>) => setState((former) => ({ ...former, ...fields })),
    [],
  );
  const changeSearch = (fields: Partial<typeof NO_SEARCH>) =>
    setSearchState((former) => ({ ...former, ...fields }));

  // An answer is dropped when a newer search has started, or when the user has signed out since.
  const searchNumber = useRef(0);
  const signOuts = useRef(0);

  async function search(text = latest.current.clientSearch, by = latest.current.order) {
    const number = ++searchNumber.current;
    const query = text.trim();
    if (searchProblem(query)) return changeSearch({ clientLoading: false, clientResults: [] });
    changeSearch({ clientLoading: true });
    const reply = await search_wearers(query, by).catch((error) =>
      console.error("Erreur recherche porteurs:", error),
    );
    if (number !== searchNumber.current) return;
    setSearchState((former) => ({
      ...former,
      clientLoading: false,
      ...(reply?.success && {
        clientResults: keepShownRows(former.clientResults, reply.wearers),
        clientResultsFor: query,
      }),
    }));
    if (reply?.success) {
      const syncCount = reply.cacheSize;
      setState((former) => (former.syncCount === syncCount ? former : { ...former, syncCount }));
    }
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
    const startedAt = signOuts.current;
    try {
      const { count } = await get_wearers_count();
      // A count taken for the fitter who has signed out since is not this one's.
      if (startedAt !== signOuts.current) return;
      // Known before the first search answers, and even if it fails: typing then searches the cache. A count
      // that a synchronisation or a search gave meanwhile is newer.
      setState((former) => (former.syncCount === 0 ? { ...former, syncCount: count } : former));
      if (count > 0) await search();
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
    setSearchState(NO_SEARCH);
  }

  const firstLoad = useRef(loadFromCache);
  useEffect(() => void firstLoad.current(), []);
  // Before the sign-in that comes with it, when another fitter signs in over an ended session.
  useOnSignOut(reset);
  // The cache is read by account, so only now can it show this user's wearers.
  useOnSignIn(() => Promise.all([loadFromCache(), syncClients({ silent: true })]));

  const actions = useSteady({
    syncClients,
    loadCurrentLenses,
    /** With an empty cache, synchronises instead. */
    searchClients: (text?: string) => (state.syncCount > 0 ? search(text) : syncClients()),
    setClientSearch(clientSearch: string) {
      changeSearch({ clientSearch });
      if (state.syncCount > 0) void search(clientSearch);
    },
    setOrder(next: WearerOrder) {
      storeOrder(next);
      setOrderState(next);
      if (state.syncCount > 0) void search(undefined, next);
    },
  });
  const directory = useMemo(() => ({ ...state, order, ...actions }), [state, order, actions]);
  return { directory, searchState };
}

const [DirectoryContext, useWearerDirectory] =
  requiredContext<ReturnType<typeof useDirectoryState>["directory"]>("useWearerDirectory");

/** The search box's text and what it found. */
const [SearchContext, useWearerSearch] = requiredContext<typeof NO_SEARCH>("useWearerSearch");

export { useWearerDirectory, useWearerSearch };

export function WearerDirectoryProvider({ children }: { children: ReactNode }) {
  const { directory, searchState } = useDirectoryState();
  return (
    <DirectoryContext value={directory}>
      <SearchContext value={searchState}>{children}</SearchContext>
    </DirectoryContext>
  );
}
