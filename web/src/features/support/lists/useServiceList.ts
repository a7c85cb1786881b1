import { useCallback, useEffect, useRef, useState } from "react";
import { errorText } from "@/core/invoke";
import { useAuth } from "@/features/account";
import { useNotify } from "@/ui/Toasts";

const REFRESH_EVERY_MS = 600_000;

interface ListState<Item> {
  items: readonly Item[];
  /** A list has come since the sign-in. */
  loaded: boolean;
  refreshing: boolean;
  error: string | null;
}

export interface ServiceList<Item> extends ListState<Item> {
  unread: number;
  /** Does nothing while another is under way. Unless it is silent, its failure is a toast. */
  refresh(options?: { silent?: boolean }): Promise<void>;
  /** Changes one item here, ahead of the next refresh. */
  patch(id: string, change: (item: Item) => Partial<Item>): void;
}

const EMPTY: ListState<never> = { items: [], loaded: false, refreshing: false, error: null };

/** The signed-in user's list on a service, kept fresh. `load` must not change. */
export function useServiceList<Item extends { id: string; unread?: boolean }>(
  load: () => Promise<Item[]>,
  failureTitle: string,
): ServiceList<Item> {
  const notify = useNotify();
  const { authenticated, username } = useAuth().authStatus;
  const user = authenticated ? (username ?? "") : null;
  const [state, setState] = useState<ListState<Item>>(EMPTY);
  // One object for each sign-in: an answer that finds another one in place comes too late.
  const signIn = useRef<{ busy: boolean } | null>(null);

  const refresh = useCallback(
    async ({ silent = true } = {}) => {
      const askedIn = signIn.current;
      if (!askedIn || askedIn.busy) return;
      askedIn.busy = true;
      setState((former) => ({ ...former, refreshing: true }));
      const outcome = await load().then(
        (items) => ({ items, loaded: true, error: null }),
        (error) => ({ error: errorText(error) }),
      );
      askedIn.busy = false;
      if (askedIn !== signIn.current) return;
      setState((former) => ({ ...former, ...outcome, refreshing: false }));
      if (outcome.error && !silent) notify("error", failureTitle, outcome.error);
    },
    [load, failureTitle, notify],
  );

  useEffect(() => {
    if (user === null) return;
    signIn.current = { busy: false };
    void refresh();
    const timer = setInterval(refresh, REFRESH_EVERY_MS);
    return () => {
      clearInterval(timer);
      signIn.current = null;
      setState(EMPTY);
    };
  }, [user, refresh]);

  const patch: ServiceList<Item>["patch"] = (id, change) =>
    setState((former) => ({
      ...former,
      items: former.items.map((item) => (item.id === id ? { ...item, ...change(item) } : item)),
    }));

  return { ...state, unread: state.items.filter(({ unread }) => unread).length, refresh, patch };
}
