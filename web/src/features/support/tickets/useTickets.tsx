import type { ReactNode } from "react";
import { get_ticket, get_tickets, reply_ticket, send_ticket } from "@/core/commands/tickets";
import { requiredContext } from "@/core/context";
import type { TicketPayload } from "@/domain/support";
import { useNotify } from "@/ui/Toasts";
import { answerOf, toastAs } from "../lists/answer";
import { useServiceList } from "../lists/useServiceList";

const loadTickets = () => answerOf(get_tickets(), "tickets", "Tickets indisponibles");

function useTicketsState() {
  const notify = useNotify();
  const { patch, ...list } = useServiceList(loadTickets, "Tickets non mis à jour");
  return {
    ...list,

    /** Says whether it was sent. */
    async send(payload: TicketPayload): Promise<boolean> {
      const ticket = await answerOf(send_ticket(payload), "ticket", "Ticket refusé").catch(
        toastAs(notify, "Ticket non envoyé"),
      );
      if (!ticket) return false;
      notify("success", `Ticket ${ticket.reference} envoyé`, "Merci ! La réponse s'affichera dans Tickets.");
      void list.refresh();
      return true;
    },

    /** The ticket with its messages. Rejects with the failure's text. */
    async open(id: string) {
      const ticket = await answerOf(get_ticket(id), "ticket", "Ticket introuvable");
      patch(id, () => ({ unread: false }));
      return ticket;
    },

    /** Null when it was not sent. */
    async reply(id: string, body: string, clientId: string) {
      const message = await answerOf(reply_ticket(id, clientId, body), "message", "Message refusé").catch(
        toastAs(notify, "Message non envoyé"),
      );
      if (!message) return null;
      const at = message.createdAt;
      patch(id, ({ messageCount = 0 }) => ({
        messageCount: messageCount + 1,
        lastMessageAt: at,
        updatedAt: at,
      }));
      return message;
    },
  };
}

/** The tickets that the signed-in fitter may see. */
const [TicketsContext, useTickets] = requiredContext<ReturnType<typeof useTicketsState>>("useTickets");

export { useTickets };

export function TicketsProvider({ children }: { children: ReactNode }) {
  return <TicketsContext value={useTicketsState()}>{children}</TicketsContext>;
}
