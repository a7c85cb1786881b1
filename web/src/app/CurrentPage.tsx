import { useNavigation } from "@/core/navigation";
import { SourcesPage, TopographiesPage } from "@/features/import";

export function CurrentPage() {
  switch (useNavigation().page) {
    case "topos":
      return <TopographiesPage />;
    case "folders":
      return <SourcesPage />;
    default:
      return null;
  }
}
