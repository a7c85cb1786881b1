import { useState } from "react";
import { useLoad } from "@/core/useLoad";
import {
  fixedIn,
  isOwn,
  isResolved,
  momentText,
  reporterOf,
  TICKET_LIMITS,
  type Ticket,
  type TicketMessage,
  ticketAuthor,
  ticketBadge,
} from "@/domain/support";
import { countLabel, joinPresent } from "@/domain/text";
import { Button } from "@/ui/Button";
import { Dialog } from "@/ui/Dialog";
import { Notice } from "@/ui/Notice";
import { Loading } from "@/ui/Progress";
import { Status } from "../lists/RequestCard";
import { Message, MessageField, Messages, SendMessageButton, useComposer } from "../lists/Thread";
import styles from "../lists/Thread.module.css";
import { TicketTags } from "./TicketTags";
import { useTickets } from "./useTickets";

/** One ticket of the list and its exchange. */
export function TicketThread({ ticket: listed, onClose }: { ticket: Ticket; onClose(): void }) {
  const tickets = useTickets();
  const { value: loaded, error, loading } = useLoad(listed.id, () => tickets.open(listed.id));
  const [added, setAdded] = useState<TicketMessage[]>([]);
  const ticket = { ...listed, ...loaded };
  const messages = [...(loaded?.messages ?? []), ...added];
  const own = isOwn(ticket);

  const composer = useComposer(async (body, clientId) => {
    const message = await tickets.reply(listed.id, body, clientId);
    if (message) setAdded([...added, message]);
    return message !== null;
  }, TICKET_LIMITS.answer);

  return (
    <Dialog
      onClose={onClose}
      locked={composer.sending}
      title={
        <span className={styles.heading}>
          <span className={styles.reference}>{ticket.reference}</span> <TicketTags ticket={ticket} />{" "}
          <Status {...ticketBadge(ticket)} /> <span>{ticket.title}</span>
        </span>
      }
      subtitle={<Provenance ticket={ticket} />}
      footer={
        <>
          <Button disabled={composer.sending} onClick={onClose}>
            Fermer
          </Button>
          {loaded && own && <SendMessageButton composer={composer} />}
        </>
      }
    >
      <div>
        <p className={styles.text}>{ticket.description}</p>
        <p className={styles.hint}>{enclosuresOf(ticket)}</p>
      </div>
      {loading && <Loading label="Chargement du fil…" />}
      {error && <Notice tone="error">{error}</Notice>}
      <Messages>
        {messages.map((message) => (
          <Message
            key={message.id}
            fromTeam={message.author === "team"}
            author={ticketAuthor(ticket, message)}
            at={message.createdAt}
            text={message.body}
          />
        ))}
      </Messages>
      {loaded && messages.length === 0 && (
        <p className={styles.hint}>
          {own
            ? "Pas encore de réponse. Vous serez prévenu dans le menu quand l'équipe aura répondu."
            : "Pas encore de réponse de l'équipe."}
        </p>
      )}
      {loaded && own && (
        <MessageField
          composer={composer}
          label={isResolved(ticket) ? "Toujours là, ou une précision ?" : "Ajouter un message"}
          placeholder="Une précision, un nouvel essai, une réponse à l'équipe…"
        />
      )}
      {!own && (
        <Notice tone="neutral">
          Ticket de {reporterOf(ticket)} : seul son auteur peut y répondre. Pour ajouter un cas, écrivez-lui
          ou ouvrez votre propre ticket.
        </Notice>
      )}
    </Dialog>
  );
}

function Provenance({ ticket }: { ticket: Ticket }) {
  const { createdAt, screen, appVersion } = ticket;
  const fixed = fixedIn(ticket);
  return (
    <>
      Envoyé{" "}
      {!isOwn(ticket) && (
        <>
          par <b>{reporterOf(ticket)}</b>{" "}
        </>
      )}
      {joinPresent([
        `le ${momentText(createdAt)}`,
        screen,
        appVersion && `version ${appVersion}`,
        fixed && `corrigé dans la ${fixed}`,
      ])}
    </>
  );
}

function enclosuresOf({ attachments, attachmentCount, fileRef }: Ticket): string {
  const count = attachments?.length ?? attachmentCount ?? 0;
  return joinPresent([
    count > 0 && countLabel(count, "capture jointe", "captures jointes"),
    fileRef && `dossier joint (réf. ${fileRef})`,
  ]);
}
