/** The worker that `make` starts; null where none can start, as in the page tests or an engine without them. */
export function startWorker(make: () => Worker): Worker | null {
  if (typeof Worker !== "function") return null;
  try {
    return make();
  } catch {
    return null;
  }
}
