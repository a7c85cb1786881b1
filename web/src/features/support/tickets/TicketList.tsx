import { SearchX } from "lucide-react";
import { useState } from "react";
import {
  fixedIn,
  isOwn,
  momentText,
  reporterOf,
  type Ticket,
  type TicketFilter,
  ticketBadge,
  ticketMatches,
} from "@/domain/support";
import { countLabel, joinPresent } from "@/domain/text";
import { EmptyState } from "@/ui/EmptyState";
import { SearchInput } from "@/ui/Field";
import { type Segment, Segmented } from "@/ui/Segmented";
import styles from "../lists/lists.module.css";
import { RequestCard } from "../lists/RequestCard";
import { TicketTags } from "./TicketTags";
import { TicketThread } from "./TicketThread";

const STATUS_TABS: Segment<TicketFilter["status"]>[] = [
  { value: "open", label: "En cours" },
  { value: "resolved", label: "Résolus" },
  { value: "all", label: "Tous" },
];

const AUTHOR_TABS: Segment<TicketFilter["author"]>[] = [
  { value: "all", label: "Tous les testeurs" },
  { value: "mine", label: "Les miens" },
];

function detailsOf(ticket: Ticket): string {
  const { createdAt, screen, messageCount = 0, lastMessageAt, attachmentCount = 0 } = ticket;
  const fixed = fixedIn(ticket);
  return joinPresent([
    `Envoyé ${isOwn(ticket) ? "" : `par ${reporterOf(ticket)} `}le ${momentText(createdAt)}`,
    screen,
    messageCount > 0 && countLabel(messageCount, "message"),
    messageCount > 0 && lastMessageAt && `dernier le ${momentText(lastMessageAt)}`,
    attachmentCount > 0 && countLabel(attachmentCount, "capture"),
    fixed && `Corrigé dans la ${fixed}`,
  ]);
}

export function TicketList({ tickets }: { tickets: readonly Ticket[] }) {
  const [filter, setFilter] = useState<TicketFilter>({ status: "open", author: "all", query: "" });
  const [opened, setOpened] = useState<Ticket | null>(null);
  const withOthers = !tickets.every(isOwn);
  const found = tickets.filter((ticket) => ticketMatches(ticket, filter));
  return (
    <>
      <div className={styles.toolbar}>
        <SearchInput
          placeholder={`Rechercher — référence, titre, écran, version${withOthers ? ", auteur" : ""}`}
          value={filter.query}
          onChange={(query) => setFilter({ ...filter, query })}
        />
        {withOthers && (
          <Segmented
            tabs
            label="Auteur des tickets"
            options={AUTHOR_TABS}
            value={filter.author}
            onChange={(author) => setFilter({ ...filter, author })}
          />
        )}
        <Segmented
          tabs
          label="Statut des tickets"
          options={STATUS_TABS}
          value={filter.status}
          onChange={(status) => setFilter({ ...filter, status })}
        />
      </div>
      {found.length === 0 && (
        <EmptyState
          icon={SearchX}
          title="Aucun ticket ne correspond"
          hint="Changez le filtre ou la recherche."
        />
      )}
      <ul className={styles.cards} aria-label="Tickets">
        {found.map((ticket, position) => (
          <RequestCard
            key={ticket.id}
            position={position}
            reference={ticket.reference}
            tags={<TicketTags ticket={ticket} />}
            title={ticket.title}
            openTitle="Ouvrir le ticket et ses échanges"
            status={ticketBadge(ticket)}
            unread={ticket.unread}
            details={detailsOf(ticket)}
            onOpen={() => setOpened(ticket)}
          />
        ))}
      </ul>
      {opened && <TicketThread ticket={opened} onClose={() => setOpened(null)} />}
    </>
  );
}
