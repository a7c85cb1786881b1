import type { ReactNode } from "react";
import { get_share, get_shares, reply_share, withdraw_share } from "@/core/commands/shares";
import { requiredContext } from "@/core/context";
import { succeeded } from "@/core/invoke";
import { useNotify } from "@/ui/Toasts";
import { answerOf, toastAs } from "../lists/answer";
import { useServiceList } from "../lists/useServiceList";

const loadShares = () => answerOf(get_shares(), "shares", "Dossiers partagés indisponibles");

function useSharesState() {
  const notify = useNotify();
  const { patch, ...list } = useServiceList(loadShares, "Dossiers partagés non mis à jour");
  return {
    ...list,

    /** The share with its messages. Rejects with the failure's text. */
    async open(id: string) {
      const share = await answerOf(get_share(id), "share", "Dossier partagé introuvable");
      patch(id, () => ({ unread: false }));
      return share;
    },

    /** Null when it was not sent. */
    async reply(id: string, text: string, clientId: string) {
      const message = await answerOf(reply_share(id, clientId, text), "message", "Message refusé").catch(
        toastAs(notify, "Message non envoyé"),
      );
      if (message) void list.refresh();
      return message;
    },

    async withdraw(id: string): Promise<boolean> {
      const done = await succeeded(withdraw_share(id)).catch(toastAs(notify, "Partage non retiré"));
      if (done) await list.refresh();
      return done !== null;
    },
  };
}

/** The files that the signed-in fitter has shared with the support. */
const [SharesContext, useShares] = requiredContext<ReturnType<typeof useSharesState>>("useShares");

export { useShares };

export function SharesProvider({ children }: { children: ReactNode }) {
  return <SharesContext value={useSharesState()}>{children}</SharesContext>;
}
