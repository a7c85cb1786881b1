import type { Ticket, TicketMessage, TicketPayload } from "@/domain/support";
import { invoke_command, type Outcome } from "../invoke";

export const get_ticket_context = () =>
  invoke_command<{ appVersion: string; os: string }>("get_ticket_context");

export const get_tickets = () => invoke_command<Outcome<{ tickets: Ticket[] }>>("get_tickets");

export const get_ticket = (id: string) =>
  invoke_command<Outcome<{ ticket: Ticket | null }>>("get_ticket", { id });

export const send_ticket = (ticket: TicketPayload) =>
  invoke_command<Outcome<{ ticket: Ticket | null }>>("send_ticket", { ticket });

export const reply_ticket = (id: string, clientId: string, body: string) =>
  invoke_command<Outcome<{ message: TicketMessage | null }>>("reply_ticket", { id, clientId, body });
