import { useEffect, useState } from "react";
import { get_prescriber } from "@/core/commands/directory";
import { succeeded } from "@/core/invoke";
import { readWearerCard, rewriteWearerCard } from "@/core/wearer-card";
import type { JsonObject } from "@/domain/json";
import { type ReportRecipient, readRecipient, recipientOfCard, recipientOfPrescriber } from "@/domain/report";
import type { FileView } from "@/domain/visits";

/** A report is written all the same without the card or the prescriber. */
const doWithout = () => {};

/** The wearer's card, and the recipient that it or the file's prescriber proposes until the fitter types one. */
export function useRecipient(wearerId: string, prescriberId: FileView["prescriberId"]) {
  const [card, setCard] = useState<JsonObject>({});
  const [proposed, setProposed] = useState(() => readRecipient(null));
  const [typed, setTyped] = useState<ReportRecipient | null>(null);

  useEffect(() => {
    let wanted = true;
    readWearerCard(wearerId).then((card) => {
      if (!wanted) return;
      setCard(card);
      setProposed((former) => recipientOfCard(card) ?? former);
    }, doWithout);
    if (prescriberId) {
      succeeded(get_prescriber(String(prescriberId))).then(
        ({ prescriber }) => wanted && setProposed(recipientOfPrescriber(prescriber)),
        doWithout,
      );
    }
    return () => {
      wanted = false;
    };
  }, [wearerId, prescriberId]);

  return {
    card,
    recipient: typed ?? proposed,
    setRecipient: setTyped,
    /** Keeps a typed recipient in the card, for the next report. */
    rememberRecipient() {
      if (typed) rewriteWearerCard(wearerId, () => ({ reportRecipient: typed })).catch(doWithout);
    },
  };
}
