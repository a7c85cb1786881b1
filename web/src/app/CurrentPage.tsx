import { useNavigation } from "@/core/navigation";
import { AccountPage } from "@/features/account";
import { SourcesPage, TopographiesPage, useSources } from "@/features/import";
import { WearersPage } from "./WearersPage";

export function CurrentPage({ onShowParked }: { onShowParked: () => void }) {
  const sources = useSources();
  switch (useNavigation().page) {
    case "clients":
      return <WearersPage onShowParked={onShowParked} />;
    case "topos":
      return <TopographiesPage />;
    case "folders":
      return <SourcesPage />;
    case "account":
      return <AccountPage sources={sources} />;
    default:
      return null;
  }
}
