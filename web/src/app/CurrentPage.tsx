import { useNavigation } from "@/core/navigation";
import { AccountPage } from "@/features/account";
import { SourcesPage, TopographiesPage, useSources } from "@/features/import";
import { useIntake } from "@/features/intake";
import { OrdersPage } from "@/features/orders";
import { useWearerSession } from "@/features/session";
import { AssistancePage, TicketsPage } from "@/features/support";
import { WearersPage } from "./deferred";

// Each page reads from the areas only what it is given, so that a change elsewhere leaves it be.
export function CurrentPage({ onShowParked }: { onShowParked: () => void }) {
  switch (useNavigation().page) {
    case "clients":
      return <WearersPage onShowParked={onShowParked} />;
    case "topos":
      return <Topographies />;
    case "orders":
      return <Orders />;
    case "assistance":
      return <AssistancePage />;
    case "tickets":
      return <TicketsPage />;
    case "folders":
      return <SourcesPage />;
    case "account":
      return <Account />;
  }
}

function Account() {
  return <AccountPage sources={useSources()} />;
}

function Topographies() {
  return <TopographiesPage importPicks={useIntake().importPicks} />;
}

function Orders() {
  const { openWearerDetails } = useWearerSession();
  return <OrdersPage onOpen={({ wearer, fileId }) => openWearerDetails(wearer, fileId ?? undefined)} />;
}
