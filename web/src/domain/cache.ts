/**
 * What the pages keep in memory to show or draw again at once. Each cache has a name and holds at most `most`
 * values, the one kept or remembered longest ago leaving first. One that holds what was read or worked out of
 * a wearer's records says so, and is emptied when the fitter signs out or another account signs in.
 */
export interface BoundedCache<Key, Value> {
  readonly name: string;
  readonly most: number;
  readonly size: number;
  /** Looking is no use: the order of leaving is that of `set` and `remember`. */
  get(key: Key): Value | undefined;
  has(key: Key): boolean;
  /** Kept as the newest. */
  set(key: Key, value: Value): void;
  delete(key: Key): boolean;
  clear(): void;
  /** The value kept under `key`, else what `make` gives; either is kept as the newest. */
  remember(key: Key, make: () => Value): Value;
  /** Oldest first. */
  entries(): IterableIterator<[Key, Value]>;
  values(): IterableIterator<Value>;
}

export interface CacheShape {
  name: string;
  most: number;
  /** Whether it holds anything of a wearer: emptied at each change of account. */
  wearerData: boolean;
}

type Made = BoundedCache<unknown, unknown> & CacheShape;

/** Held weakly: a cache made for one object, such as one cornea, goes with it. */
const made = new Set<WeakRef<Made>>();
const gone = new FinalizationRegistry<WeakRef<Made>>((reference) => made.delete(reference));
let account = 0;

function* living(): Generator<Made> {
  for (const reference of made) {
    const cache = reference.deref();
    if (cache) yield cache;
    else made.delete(reference);
  }
}

export function boundedCache<Key, Value>({ name, most, wearerData }: CacheShape): BoundedCache<Key, Value> {
  const kept = new Map<Key, Value>();
  const cache = {
    name,
    most,
    wearerData,
    get size() {
      return kept.size;
    },
    get: (key: Key) => kept.get(key),
    has: (key: Key) => kept.has(key),
    set(key: Key, value: Value) {
      kept.delete(key);
      kept.set(key, value);
      if (kept.size > most) kept.delete(kept.keys().next().value as Key);
    },
    delete: (key: Key) => kept.delete(key),
    clear: () => kept.clear(),
    remember(key: Key, make: () => Value) {
      const value = kept.has(key) ? (kept.get(key) as Value) : make();
      cache.set(key, value);
      return value;
    },
    entries: () => kept.entries(),
    values: () => kept.values(),
  };
  const reference = new WeakRef(cache as Made);
  made.add(reference);
  gone.register(cache, reference);
  return cache;
}

/** Empties every cache of wearer data: at sign-out, and before another account's first answer is kept. */
export function forgetWearerData(): void {
  account += 1;
  for (const cache of living()) if (cache.wearerData) cache.clear();
}

/**
 * A test that stays true until wearer data is next forgotten: an answer read before, for the account that was
 * signed in then, is not kept after.
 */
export function sameAccount(): () => boolean {
  const asked = account;
  return () => account === asked;
}

/** The caches in use, with how much each holds. */
export const cachesMade = (): readonly (CacheShape & { size: number })[] =>
  [...living()].map(({ name, most, wearerData, size }) => ({ name, most, wearerData, size }));
