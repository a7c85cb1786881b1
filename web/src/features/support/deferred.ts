import { later } from "@/ui/later";

// Drawn only once the fitter goes there, so the window's first screen does not wait for them.
export const AssistancePage = later(() =>
  import("./shares/AssistancePage").then((page) => page.AssistancePage),
);
export const TicketsPage = later(() => import("./tickets/TicketsPage").then((page) => page.TicketsPage));
