import { useEffect, useState } from "react";
import { errorText } from "@/core/invoke";
import type { Composition } from "@/domain/support";
import { useNotify } from "@/ui/Toasts";
import { clearOutbox, type Progress, ShareSender } from "../package/share-sender";

const MOST_SKIPPED_SHOWN = 6;

/** Sends a composition. Unmounting cancels. */
export function useSending(onSent: () => void) {
  const notify = useNotify();
  const [sender] = useState(() => new ShareSender());
  const [progress, setProgress] = useState<Progress | null>(null);
  const [error, setError] = useState<string | null>(null);

  useEffect(() => {
    void clearOutbox();
    return () => sender.close();
  }, [sender]);

  async function send(composition: Composition) {
    setError(null);
    try {
      const sent = await sender.send(composition, setProgress);
      if (!sent) return;
      notify(
        "success",
        `Dossier partagé · ${sent.reference}`,
        "La réponse de l'assistance s'affichera dans Assistance.",
      );
      if (sent.skipped.length > 0) {
        const shown = sent.skipped.slice(0, MOST_SKIPPED_SHOWN);
        const more = sent.skipped.length - shown.length;
        notify(
          "info",
          "Non joints au partage",
          [...shown, more > 0 && `et ${more} autres`].filter(Boolean).join("\n"),
        );
      }
      onSent();
    } catch (failure) {
      setError(errorText(failure));
    } finally {
      setProgress(null);
    }
  }

  return {
    send,
    progress,
    error,
    clearError: () => setError(null),
    resumable: error !== null && sender.canResume,
  };
}
