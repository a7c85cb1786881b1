import { startTransition, useEffect, useState } from "react";
import { preview_topography } from "@/core/commands/scan";
import { log_to_journal } from "@/core/invoke";
import {
  PreviewCache,
  type PreviewState,
  type ScannedGroup,
  type TopographyPreview,
  withOwnMeasures,
} from "@/domain/topography";

/** The previews read so far. The object is replaced whenever more have arrived. */
export interface Previews {
  /** The thumbnail, as the export gives it: for showing only. */
  stateOf(group: ScannedGroup): PreviewState;
  /** Every point of an exam and its own measures, to copy into a fitting. Rejects with the reason. */
  full(group: ScannedGroup): Promise<TopographyPreview>;
  /** Reads this thumbnail first, until the function returned is called. */
  showing(group: ScannedGroup): () => void;
}

/** Previews that arrive within this many milliseconds are shown together. */
const REDRAW_DELAY = 100;

function openCache(onArrival: (previews: Previews) => void) {
  let redrawPlanned = false;
  const cache = new PreviewCache({
    load: preview_topography,
    onChange() {
      if (redrawPlanned) return;
      redrawPlanned = true;
      setTimeout(() => {
        redrawPlanned = false;
        onArrival({ ...previews });
      }, REDRAW_DELAY);
    },
    onIdle({ read, failed, milliseconds }) {
      log_to_journal(
        "info",
        `Aperçus des topographies : ${read} lu(s), ${failed} en échec, en ${Math.round(milliseconds)} ms`,
      );
    },
  });
  const previews: Previews = {
    stateOf: (group) => cache.stateOf(group),
    full: (group) => cache.full(group).then(withOwnMeasures),
    showing: (group) => cache.showing(group),
  };
  return { cache, previews };
}

/** Reads the thumbnails of these exams in the background. */
export function usePreviews(groups: readonly ScannedGroup[]): { previews: Previews; cache: PreviewCache } {
  const [latest, setLatest] = useState<Previews | null>(null);
  const [{ cache, previews }] = useState(() => openCache((next) => startTransition(() => setLatest(next))));
  useEffect(() => cache.track(groups), [cache, groups]);
  return { previews: latest ?? previews, cache };
}
