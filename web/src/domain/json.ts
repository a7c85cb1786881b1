/** A stored or received document whose members have not been checked yet. */
export type JsonObject = Record<string, unknown>;

export const isObject = (value: unknown): value is JsonObject =>
  typeof value === "object" && value !== null && !Array.isArray(value);

export const asObject = (value: unknown): JsonObject => (isObject(value) ? value : {});

export const asArray = (value: unknown): unknown[] => (Array.isArray(value) ? value : []);

export const asText = (value: unknown): string => (typeof value === "string" ? value : "");

/** `next`, in which every part that equals the same part of `former` is that very object. */
export function sameAsBefore<T>(former: unknown, next: T): T {
  const comparable = Array.isArray(next) ? Array.isArray(former) : isObject(next) && isObject(former);
  if (!comparable) return next;
  const old = former as JsonObject;
  const entries = Object.entries(next as JsonObject).map(
    ([key, value]) => [key, sameAsBefore(old[key], value)] as const,
  );
  const unchanged =
    entries.length === Object.keys(old).length &&
    entries.every(([key, value]) => key in old && value === old[key]);
  if (unchanged) return former as T;
  return (Array.isArray(next) ? entries.map(([, value]) => value) : Object.fromEntries(entries)) as T;
}
