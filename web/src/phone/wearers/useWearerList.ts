import { useEffect, useRef, useState } from "react";
import { errorText } from "@/core/invoke";
import { useLatest } from "@/core/useLatest";
import type { PhoneDataSource, WearerRow } from "../data/data-source";
import { feedback } from "../shell/feedback";

const TYPING_PAUSE_MS = 160;

/** The wearers that match the search text. A phone that knows none yet fetches them from the platform. */
export function useWearerList(source: PhoneDataSource) {
  const [query, setQuery] = useState("");
  const [rows, setRows] = useState<WearerRow[] | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [syncing, setSyncing] = useState(false);
  const latestQuery = useLatest(query);
  const lastSearch = useRef(0);

  /** The wearers found, or null when a later search has been sent: only the latest is shown, or fails. */
  async function search() {
    const ticket = ++lastSearch.current;
    const latest = () => ticket === lastSearch.current;
    try {
      const found = await source.searchWearers(latestQuery.current);
      if (!latest()) return null;
      setRows(found);
      setError(null);
      return found;
    } catch (failure) {
      if (latest()) throw failure;
      return null;
    }
  }

  async function sync() {
    setSyncing(true);
    try {
      await source.syncWearers();
      await search();
      feedback.impact();
    } catch (failure) {
      setError(errorText(failure));
    }
    setSyncing(false);
  }

  const refresh = useLatest(async (opening: boolean) => {
    try {
      const found = await search();
      if (opening && found?.length === 0 && source.kind === "orvane") await sync();
    } catch (failure) {
      setError(errorText(failure));
    }
  });

  useEffect(() => {
    const opening = lastSearch.current === 0 && query === "";
    const timer = setTimeout(() => refresh.current(opening), opening ? 0 : TYPING_PAUSE_MS);
    return () => clearTimeout(timer);
  }, [query, refresh]);

  return { query, setQuery, rows, error, syncing, sync };
}
