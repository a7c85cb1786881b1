import { useImportState } from "@/features/import";
import { WearerListPage } from "@/features/wearers";

/** The wearer list, tied to the areas around it. */
export function WearersPage({ onShowParked }: { onShowParked: () => void }) {
  return (
    <WearerListPage
      pendingCount={useImportState().pendingCount}
      minimizedCount={0}
      onShowSessions={onShowParked}
      onOpenWearer={() => {}}
      creating={false}
      onNewWearer={() => {}}
    />
  );
}
