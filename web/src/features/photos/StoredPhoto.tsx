import { type ComponentProps, type ReactNode, useSyncExternalStore } from "react";
import { get_attachment_preview } from "@/core/commands/attachments";
import { succeeded } from "@/core/invoke";
import { assetUrl, thumbnailUrl } from "@/core/shell";
import { boundedCache } from "@/domain/cache";

// A photo is read straight from its file, so the engine loads and decodes it off the page's thread and only
// when it comes into view. The core's preview, which crosses the bridge whole, is the fallback.

const PENDING = Symbol();

/** By path, for the photos whose file did not load: the preview's address, or null when that failed too. */
const fallbacks = boundedCache<string, string | null | typeof PENDING>({
  name: "photos: previews of unreadable files",
  most: 48,
  wearerData: true,
});
/** Changes with every fallback kept, so that the screens read them again. */
let version = 0;
const listeners = new Set<() => void>();

function subscribe(listener: () => void) {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

function remember(path: string, source: string | null | typeof PENDING) {
  fallbacks.set(path, source);
  version += 1;
  for (const listener of listeners) listener();
}

function fallBack(path: string, failed: string) {
  if (fallbacks.get(path) === failed) remember(path, null);
  if (fallbacks.has(path)) return;
  remember(path, PENDING);
  succeeded(get_attachment_preview(path)).then(
    ({ dataUrl }) => remember(path, dataUrl),
    () => remember(path, null),
  );
}

/** Gives a test for the photos that have turned out not to be drawable. */
export function useIsUnreadable(): (path: string) => boolean {
  useSyncExternalStore(subscribe, () => version);
  return (path) => fallbacks.get(path) === null;
}

interface StoredPhotoProps extends Omit<ComponentProps<"img">, "src"> {
  path: string;
  thumbnail?: boolean;
  /** Shown in place of a photo that cannot be drawn. */
  unreadable: ReactNode;
}

export function StoredPhoto({ path, thumbnail, unreadable, alt = "", ...image }: StoredPhotoProps) {
  const fallback = useSyncExternalStore(subscribe, () => fallbacks.get(path));
  if (fallback === null) return unreadable;
  if (fallback === PENDING) return null;
  const source = fallback ?? (thumbnail ? thumbnailUrl(path) : assetUrl(path));
  return (
    <img
      key={source}
      src={source}
      alt={alt}
      decoding="async"
      loading={thumbnail ? "lazy" : undefined}
      draggable={false}
      onError={() => fallBack(path, source)}
      {...image}
    />
  );
}
