import { useNavigation } from "@/core/navigation";
import { AccountPage } from "@/features/account";
import { SourcesPage, TopographiesPage, useSources } from "@/features/import";
import { useIntake } from "@/features/intake";
import { OrdersPage } from "@/features/orders";
import { useWearerSession } from "@/features/session";
import { AssistancePage, TicketsPage } from "@/features/support";
import { WearersPage } from "./WearersPage";

export function CurrentPage({ onShowParked }: { onShowParked: () => void }) {
  const sources = useSources();
  const { importPicks } = useIntake();
  const { openWearerDetails } = useWearerSession();
  switch (useNavigation().page) {
    case "clients":
      return <WearersPage onShowParked={onShowParked} />;
    case "topos":
      return <TopographiesPage importPicks={importPicks} />;
    case "orders":
      return <OrdersPage onOpen={({ wearer, fileId }) => openWearerDetails(wearer, fileId ?? undefined)} />;
    case "assistance":
      return <AssistancePage />;
    case "tickets":
      return <TicketsPage />;
    case "folders":
      return <SourcesPage />;
    case "account":
      return <AccountPage sources={sources} />;
  }
}
