/** How many earlier wearers' or files' readings are kept. */
const MOST_KEPT = 12;

/** Keeps `value` under `key` as the newest, forgetting the oldest beyond the most kept. */
export function keepLatest<Kept>(kept: Map<string, Kept>, key: string, value: Kept): void {
  kept.delete(key);
  if (kept.size >= MOST_KEPT) kept.delete([...kept.keys()][0]);
  kept.set(key, value);
}
