import { useState } from "react";
import { errorText } from "@/core/invoke";
import { useDelayedSave } from "@/core/useDelayedSave";
import { useLoad } from "@/core/useLoad";
import { useShown } from "@/core/useShown";
import { readWearerCard, rewriteWearerCard } from "@/core/wearer-card";
import { CARD_SAVE_DELAY_MS, readCard, type WearerCard } from "@/domain/wearers/card";
import { detailAbout, type Wearer } from "@/domain/wearers/wearer";
import { useNotify } from "@/ui/Toasts";

export type EditCard = (change: Partial<WearerCard>) => void;

/**
 * One wearer's card, saved shortly after the last edit and at once on unmounting. Only the members
 * edited are written, so that those of other screens stay as they are. `wearer` must not change.
 */
export function useWearerCard(wearer: Pick<Wearer, "id" | "lastName" | "firstName">) {
  const wearerId = wearer.id;
  const notify = useNotify();
  const stored = useLoad(wearerId, () => readWearerCard(wearerId));
  const [edits, setEdits] = useState<Partial<WearerCard>>({});
  // The card is written as it closes, and another wearer's page may be shown by the time that fails.
  const shown = useShown();
  const { schedule } = useDelayedSave(
    CARD_SAVE_DELAY_MS,
    () => rewriteWearerCard(wearerId, () => edits),
    (error) => {
      const detail = shown.current ? errorText(error) : detailAbout(wearer, undefined, errorText(error));
      notify("error", "Fiche porteur non enregistrée", detail, { key: "wearer-card" });
    },
  );

  const editable = stored.value !== undefined;
  const edit: EditCard = (change) => {
    if (!editable) return;
    setEdits((former) => ({ ...former, ...change }));
    schedule();
  };

  const card: WearerCard = { ...readCard(stored.value), ...edits };
  return { card, edit, editable, readError: stored.error, readAgain: stored.reload };
}
