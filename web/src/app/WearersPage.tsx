import { useImportState } from "@/features/import";
import { useIntake } from "@/features/intake";
import { WearerListPage } from "@/features/wearers";

/** The wearer list, tied to the areas around it. */
export function WearersPage({ onShowParked }: { onShowParked: () => void }) {
  const { creating, openNewWearer } = useIntake();
  return (
    <WearerListPage
      pendingCount={useImportState().pendingCount}
      minimizedCount={0}
      onShowSessions={onShowParked}
      onOpenWearer={() => {}}
      creating={creating}
      onNewWearer={openNewWearer}
    />
  );
}
