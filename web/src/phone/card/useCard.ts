import { useState } from "react";
import { errorText } from "@/core/invoke";
import { useDelayedSave } from "@/core/useDelayedSave";
import { useLatest } from "@/core/useLatest";
import { useLoad } from "@/core/useLoad";
import { CARD_SAVE_DELAY_MS, readCard, type WearerCard } from "@/domain/wearers/card";
import { detailNaming, type Wearer, wearerName } from "@/domain/wearers/wearer";
import { useNotify } from "@/ui/Toasts";
import type { PhoneDataSource } from "../data/data-source";

export type CardStatus = "idle" | "saving" | "saved" | "error";

export interface CardEditor {
  card: WearerCard;
  edit: (change: Partial<WearerCard>) => void;
}

/**
 * One wearer's card, saved shortly after the last edit. `closing` says that its status can no longer be seen:
 * a failure is then told by a toast that names the wearer, since another wearer's screen may be open by then.
 */
export function useCard(
  source: PhoneDataSource,
  wearer: Pick<Wearer, "id" | "lastName" | "firstName">,
  closing: boolean,
) {
  const wearerId = wearer.id;
  const notify = useNotify();
  const stored = useLoad(wearerId, () => source.getWearerInfo(wearerId));
  const [edits, setEdits] = useState<Partial<WearerCard>>({});
  const [status, setStatus] = useState<CardStatus>("idle");
  const unseen = useLatest(closing);
  const card = { ...readCard(stored.value), ...edits };

  async function save() {
    setStatus("saving");
    await source.saveWearerInfo(wearerId, card);
    setStatus("saved");
  }

  const { schedule, flush } = useDelayedSave(CARD_SAVE_DELAY_MS, save, (error) => {
    setStatus("error");
    if (unseen.current)
      notify("error", "Fiche porteur non enregistrée", detailNaming(wearerName(wearer), errorText(error)), {
        key: "wearer-card",
      });
  });

  function edit(change: Partial<WearerCard>) {
    setEdits((former) => ({ ...former, ...change }));
    schedule();
  }

  return { card, edit, editable: stored.value !== undefined, status: stored.error ? "error" : status, flush };
}
