import { useRef, useState } from "react";
import { type DraggedFiles, useEvent } from "@/core/events";
import { isTextEntry } from "@/ui/escape";
import { IS_APPLE, useWindowKeys } from "@/ui/keys";
import type { Album } from "./useAlbum";

export const PASTE_SHORTCUT = IS_APPLE ? "⌘V" : "Ctrl+V";

const slotLabelOf = (element: Element | null) =>
  element?.closest("[data-slot]")?.getAttribute("data-slot") ?? null;

/**
 * Adds what is dropped on the element of `ref`, or pasted while the pointer is over it. A descendant with
 * `data-slot` gives its label to what lands on it.
 */
export function useDropAndPaste(album: Album) {
  const ref = useRef<HTMLElement>(null);
  /** While files are held over the element: the label of the slot under them, or "". */
  const [dropLabel, setDropLabel] = useState<string | null>(null);

  function labelUnder(files: DraggedFiles | null): string | null {
    // By what is on top, so that nothing lands in a panel behind a dialog.
    const element = files && document.elementFromPoint(files.x, files.y);
    return ref.current?.contains(element) ? (slotLabelOf(element) ?? "") : null;
  }

  useEvent("files-dragged", (files) => setDropLabel(labelUnder(files)));
  useEvent("files-dropped", (files) => {
    const label = labelUnder(files);
    setDropLabel(null);
    if (label !== null) album.add(files.paths, label);
  });

  useWindowKeys((event) => {
    const pasting = (event.ctrlKey || event.metaKey) && event.key.toLowerCase() === "v" && !event.repeat;
    if (!pasting || isTextEntry(event.target) || !ref.current?.matches(":hover")) return;
    event.preventDefault();
    album.paste(slotLabelOf(ref.current.querySelector("[data-slot]:hover")));
  });

  return { ref, dropLabel };
}
