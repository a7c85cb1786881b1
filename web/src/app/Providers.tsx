import type { ComponentType, ReactNode } from "react";
import { NavigationProvider } from "@/core/navigation";
import { AuthProvider, pageAtStart } from "@/features/account";
import { EyeViewsProvider } from "@/features/fitting";
import { ImportProvider, SourcesProvider } from "@/features/import";
import { IntakeProvider } from "@/features/intake";
import { OrdersProvider } from "@/features/orders";
import { WearerSessionProvider } from "@/features/session";
import { SharesProvider, TicketDraftProvider, TicketsProvider } from "@/features/support";
import { WearerDirectoryProvider } from "@/features/wearers";

/** The states that live as long as the window, outermost first: each may use those before it. */
// biome-ignore format: one a line
const PROVIDERS: ComponentType<{ children: ReactNode }>[] = [
  StartNavigation,
  AuthProvider,
  SourcesProvider,
  ImportProvider,
  WearerDirectoryProvider,
  WearerSessionProvider,
  EyeViewsProvider,
  OrdersProvider,
  IntakeProvider,
  SharesProvider,
  TicketsProvider,
  TicketDraftProvider,
];

function StartNavigation({ children }: { children: ReactNode }) {
  return <NavigationProvider initialPage={pageAtStart()}>{children}</NavigationProvider>;
}

export function Providers({ children }: { children: ReactNode }) {
  return PROVIDERS.reduceRight((inside, Provider) => <Provider>{inside}</Provider>, children);
}
