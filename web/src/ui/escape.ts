import { useEffect, useLayoutEffect } from "react";
import { useLatest } from "@/core/useLatest";

/** When several of these are open, Escape closes the one that comes first here. Menus and popovers precede them all. */
const ESCAPE_ORDER = [
  "lightbox",
  "topography-viewer",
  "take-comparison",
  "differential",
  "report",
  "order-sheet",
  "notes",
  "wearer-card",
  "control-entry",
  "simulation",
  "photodoc",
] as const;

export type LayerName = (typeof ESCAPE_ORDER)[number];

interface Layer {
  name?: LayerName;
  close: () => void;
}

/** Oldest first. */
const layers: Layer[] = [];
const fallbacks: (() => void)[] = [];

/** A layer without a name shields all that was open before it. */
function topLayer(): Layer | undefined {
  const shield = layers.map((layer) => layer.name).lastIndexOf(undefined);
  const above = layers.slice(shield + 1).reverse();
  return ESCAPE_ORDER.flatMap((name) => above.filter((layer) => layer.name === name))[0] ?? layers[shield];
}

export const isTextEntry = (target: EventTarget | null): boolean =>
  target instanceof Element && target.matches("input, textarea, select");

export const hasOpenLayer = (): boolean => layers.length > 0;

function onKeyDown(event: KeyboardEvent) {
  if (event.key !== "Escape" || event.defaultPrevented) return;
  const close = topLayer()?.close ?? (isTextEntry(event.target) ? undefined : fallbacks.at(-1));
  if (!close) return;
  event.preventDefault();
  close();
}

function enlist<T>(list: T[], entry: T): () => void {
  window.addEventListener("keydown", onKeyDown); // Adding the same listener again does nothing.
  list.push(entry);
  return () => void list.splice(list.indexOf(entry), 1);
}

/**
 * Puts the component on the dialog stack while it is mounted and `open`. One Escape closes one layer;
 * a key press that a field or a menu has marked handled (`preventDefault`) closes none.
 */
export function useEscapeLayer(name: LayerName | undefined, onClose: () => void, open = true): void {
  const latest = useLatest(onClose);
  useLayoutEffect(
    () => (open ? enlist(layers, { name, close: () => latest.current() }) : undefined),
    [name, open, latest],
  );
}

/** What Escape does when no layer is open and the focus is not in a field. The latest to be `active` wins. */
export function useEscapeFallback(onEscape: () => void, active = true): void {
  const latest = useLatest(onEscape);
  useEffect(() => (active ? enlist(fallbacks, () => latest.current()) : undefined), [active, latest]);
}
