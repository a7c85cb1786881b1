import { severityLabel, type Ticket, ticketTypeBadge } from "@/domain/support";
import { Badge } from "@/ui/Badge";
import { Status } from "../lists/RequestCard";

/** A ticket's type, and a bug's severity. */
export function TicketTags({ ticket }: { ticket: Ticket }) {
  const severity = severityLabel(ticket);
  return (
    <>
      <Status {...ticketTypeBadge(ticket)} />
      {severity && <Badge tone={ticket.severity === "blocking" ? "error" : "neutral"}>{severity}</Badge>}
    </>
  );
}
