export { ShareDialog } from "./share-window/ShareDialog";
export { AssistancePage } from "./shares/AssistancePage";
export { FileShareButton } from "./shares/FileShareButton";
export { SharesProvider, useShares } from "./shares/useShares";
export { TicketsPage } from "./tickets/TicketsPage";
export { TicketDraftProvider } from "./tickets/useTicketDraft";
export { TicketsProvider, useTickets } from "./tickets/useTickets";
