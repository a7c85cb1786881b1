import { invoke_command } from "../invoke";

export interface WearerSearchRow {
  id: string;
  firstName: string;
  lastName: string;
  birthDate: string | null;
  lastUpdate: string | null;
  ownerName: string | null;
  lastActivity: string | null;
}

export interface WearerSearchOptions {
  sort?: "name" | "recent" | "age";
  reversed?: boolean;
}

/** Searches the cache, and answers 50 wearers at most. */
export const search_wearers = (query: string, options: WearerSearchOptions = {}) =>
  invoke_command<{ wearers: WearerSearchRow[]; count: number; cacheSize: number }>("search_wearers", {
    query,
    ...options,
  });
