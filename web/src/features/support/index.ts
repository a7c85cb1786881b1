export { AssistancePage, TicketsPage } from "./deferred";
export { ShareDialog } from "./share-window/ShareDialog";
export { FileShareButton } from "./shares/FileShareButton";
export { SharesProvider, useShares } from "./shares/useShares";
export { TicketDraftProvider } from "./tickets/useTicketDraft";
export { TicketsProvider, useTickets } from "./tickets/useTickets";
