import { MessageSquareText, PenLine, Plus } from "lucide-react";
import { useState } from "react";
import { isEmptyDraft, newTicketDraft, ticketPayload, ticketsSubtitle } from "@/domain/support";
import { Button } from "@/ui/Button";
import { ListPage } from "../lists/ListPage";
import { NewTicketDialog } from "./NewTicketDialog";
import { TicketList } from "./TicketList";
import { useTicketDraft, useTicketSubject } from "./useTicketDraft";
import { useTickets } from "./useTickets";

export function TicketsPage() {
  const tickets = useTickets();
  const [draft, setDraft] = useTicketDraft();
  const subject = useTicketSubject();
  const [writing, setWriting] = useState(false);

  function write() {
    setDraft(draft ?? newTicketDraft(subject));
    setWriting(true);
  }

  function discard() {
    setDraft(null);
    setWriting(false);
  }

  const writeButton = (
    <Button variant="primary" icon={draft ? PenLine : Plus} onClick={write}>
      {draft ? "Reprendre le brouillon" : "Nouveau ticket"}
    </Button>
  );
  return (
    <>
      <ListPage
        title="Tickets"
        subtitle={ticketsSubtitle(tickets.items)}
        list={tickets}
        refreshTitle="Relire le statut et les réponses de l'équipe"
        action={writeButton}
        signedOut={{
          title: "Connectez-vous pour envoyer et suivre vos tickets",
          hint: "Les tickets partent avec votre compte Orvane : l'équipe sait qui écrit et peut vous répondre.",
        }}
        unavailable="Tickets indisponibles"
        empty={{
          icon: MessageSquareText,
          title: "Aucun ticket pour l'instant",
          hint: "Un bug, une idée, une question en testant le logiciel ? Écrivez-le ici, avec une capture d'écran si besoin : l'équipe vous répond dans le ticket.",
          action: writeButton,
        }}
      >
        <TicketList tickets={tickets.items} />
      </ListPage>
      {writing && draft && (
        <NewTicketDialog
          draft={draft}
          onChange={(change) => setDraft((former) => former && { ...former, ...change(former) })}
          onSend={async () => {
            if (await tickets.send(ticketPayload(draft))) discard();
          }}
          onClose={isEmptyDraft(draft) ? discard : () => setWriting(false)}
          onDiscard={discard}
        />
      )}
    </>
  );
}
