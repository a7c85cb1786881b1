import { useEffect } from "react";
import type { Side } from "@/domain/side";
import { useLatest } from "./useLatest";

/** Files held over the window, at a position in CSS pixels. */
export interface DraggedFiles {
  paths: string[];
  x: number;
  y: number;
}

/** What the core and the shell announce, by name. */
export interface Events {
  /** Whether the platform answered the workstation's last request to it, and whether it refused the session. */
  "platform-reach": { reachable: boolean; sessionRefused?: boolean };
  "share-upload": { clientId: string; sent: number; total: number };
  "phone-photo": { fileId: string; followupId: string | null; side: Side; id: string; label: string };
  "update-download":
    | { event: "Started"; contentLength: number | null }
    | { event: "Progress"; chunkLength: number }
    | { event: "Finished" };
  /** Null when the drag leaves the window. */
  "files-dragged": DraggedFiles | null;
  "files-dropped": DraggedFiles;
  /** The program was opened by a link, which `takeLinks` gives. */
  "links-opened": null;
  "window-closing": null;
  /** What `window.print()` asked for could not be written or printed, in French. */
  "print-failed": { reason: string };
}

/** Listens from now on. Returns the function that stops. */
export function listen<Name extends keyof Events>(
  name: Name,
  handle: (payload: Events[Name]) => void,
): () => void {
  const stop = window.veltra?.subscribe((text) => {
    const message: { event: string; payload: Events[Name] } = JSON.parse(text);
    if (message.event === name) handle(message.payload);
  });
  return () => void stop?.();
}

/** Listens while the component is mounted. */
export function useEvent<Name extends keyof Events>(
  name: Name,
  handle: (payload: Events[Name]) => void,
): void {
  const latest = useLatest(handle);
  useEffect(() => listen(name, (payload) => latest.current(payload)), [name, latest]);
}
