import { useEffect, useState } from "react";
import { get_attachments } from "@/core/commands/attachments";
import { get_topography_points } from "@/core/commands/topographies";
import { succeeded } from "@/core/invoke";
import { useLatest } from "@/core/useLatest";
import { type BoardItem, type BoardVisit, heldItems, type LensCaption, lensCaption } from "@/domain/photos";
import { type BySide, bySide, SIDES } from "@/domain/side";
import type { EyeRecord } from "@/domain/visits";

export interface BoardSources {
  /** Newest first. */
  visits: readonly BoardVisit[];
  /** The platform files whose details need no request. */
  knownFileIds: readonly string[];
  loadEyes: (fileId: string) => Promise<readonly EyeRecord[] | null | undefined>;
}

/** By visit: undefined while on their way, null when they could not be read. */
export type VisitLenses = Readonly<Record<string, BySide<LensCaption | null> | null | undefined>>;

const PARALLEL_REQUESTS = 3;

const countTopographies = (items: BoardItem[]) => items.filter(({ kind }) => kind === "topo").length;

async function loadItems(id: string, visits: readonly BoardVisit[]): Promise<BoardItem[]> {
  const [album, right, left] = await Promise.all([
    succeeded(get_attachments(id)).catch(() => null),
    ...SIDES.map((side) => succeeded(get_topography_points(id, side)).catch(() => null)),
  ]);
  return heldItems(id, visits, { OD: right?.topography, OG: left?.topography }, album?.attachments ?? []);
}

/** What the workstation holds comes first; the older files then bring their lenses and topographies. */
export function useBoardContent(sources: BoardSources) {
  const latest = useLatest(sources);
  const [items, setItems] = useState<BoardItem[]>();
  const [lenses, setLenses] = useState<VisitLenses>({});
  const [fetching, setFetching] = useState(false);
  const visitIds = sources.visits.map(({ id }) => id).join();

  useEffect(() => {
    const { visits, knownFileIds, loadEyes } = latest.current;
    const isAtHand = ({ id, local }: BoardVisit) => local || knownFileIds.includes(id);
    let wanted = true;

    async function loadLenses(id: string) {
      const eyes = await loadEyes(id).catch(() => null);
      const found = eyes ? bySide((side) => lensCaption(eyes.find((eye) => eye.side === side)?.lens)) : null;
      if (wanted) setLenses((all) => ({ ...all, [id]: found }));
    }

    async function load() {
      for (const { id } of visits.filter(isAtHand)) loadLenses(id);
      const held = await Promise.all(visits.map(({ id }) => loadItems(id, visits)));
      if (!wanted) return;
      setItems(held.flat());

      const queue = [...visits.entries()].filter(([, visit]) => !isAtHand(visit));
      async function fetchOlderFiles() {
        for (let next = queue.shift(); next && wanted; next = queue.shift()) {
          const [index, { id }] = next;
          await loadLenses(id);
          // One eye is not enough: the file may have been read in the middle of its download.
          const had = countTopographies(held[index]);
          if (had === SIDES.length) continue;
          const again = await loadItems(id, visits);
          if (!wanted || countTopographies(again) <= had) continue;
          held[index] = again;
          setItems(held.flat());
        }
      }
      setFetching(queue.length > 0);
      await Promise.all(Array.from({ length: PARALLEL_REQUESTS }, fetchOlderFiles));
      if (wanted) setFetching(false);
    }

    load();
    return () => {
      wanted = false;
    };
  }, [visitIds, latest]);

  return { items, lenses, fetching };
}
