import { useSyncExternalStore } from "react";
import { clamp } from "@/domain/numbers";

function subscribe(onResize: () => void) {
  window.addEventListener("resize", onResize);
  return () => window.removeEventListener("resize", onResize);
}

/** The size of a dialog's map, up to `largest`, that leaves `reserved` pixels of the window's height to the rest. */
export const useMapSize = (largest: number, reserved: number): number =>
  useSyncExternalStore(subscribe, () => clamp(window.innerHeight - reserved, 220, largest));
