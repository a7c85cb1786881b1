import { useEffect, useRef, useState } from "react";
import { useBeforeClose } from "@/core/closing";
import { errorText } from "@/core/invoke";
import { useLatest } from "@/core/useLatest";
import { useLoad } from "@/core/useLoad";
import { readWearerCard, rewriteWearerCard } from "@/core/wearer-card";
import { readCard, type WearerCard } from "@/domain/wearers/card";
import { useNotify } from "@/ui/Toasts";

const SAVE_DELAY_MS = 500;

export type EditCard = (change: Partial<WearerCard>) => void;

/**
 * One wearer's card, saved shortly after the last edit and at once on unmounting. Only the members
 * edited are written, so that those of other screens stay as they are. `wearerId` must not change.
 */
export function useWearerCard(wearerId: string) {
  const notify = useNotify();
  const stored = useLoad(wearerId, () => readWearerCard(wearerId));
  const [edits, setEdits] = useState<Partial<WearerCard>>({});
  const latestEdits = useLatest(edits);
  const unsaved = useRef(false);
  const timer = useRef<number>(undefined);

  async function save() {
    clearTimeout(timer.current);
    if (!unsaved.current) return;
    unsaved.current = false;
    try {
      await rewriteWearerCard(wearerId, () => latestEdits.current);
    } catch (error) {
      unsaved.current = true;
      notify("error", "Fiche porteur non enregistrée", errorText(error), { key: "wearer-card" });
    }
  }

  const latestSave = useLatest(save);
  useEffect(() => () => void latestSave.current(), [latestSave]);
  useBeforeClose(save);

  const editable = stored.value !== undefined;
  const edit: EditCard = (change) => {
    if (!editable) return;
    setEdits((former) => ({ ...former, ...change }));
    unsaved.current = true;
    clearTimeout(timer.current);
    timer.current = window.setTimeout(save, SAVE_DELAY_MS);
  };

  const card: WearerCard = { ...readCard(stored.value), ...edits };
  return { card, edit, editable, readError: stored.error, readAgain: stored.reload };
}
