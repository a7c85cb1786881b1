import { useImportState } from "@/features/import";
import { useIntake } from "@/features/intake";
import { useWearerSession } from "@/features/session";
import { WearerPage } from "@/features/wearer-page";
import { WearerListPage } from "@/features/wearers";
import { openIntakeDialog } from "./IntakeDialogs";

/** The wearer list, tied to the areas around it. */
export function WearersPage({ onShowParked }: { onShowParked: () => void }) {
  const { selectedWearer, minimized, openWearerDetails } = useWearerSession();
  const { creating, openNewWearer } = useIntake();
  return (
    <WearerListPage
      pendingCount={useImportState().pendingCount}
      minimizedCount={minimized.length}
      onShowSessions={onShowParked}
      onOpenWearer={(wearer) => openWearerDetails(wearer)}
      detail={
        selectedWearer && (
          <WearerPage
            key={selectedWearer.wearer.id}
            wearer={selectedWearer.wearer}
            onShowSessions={onShowParked}
          />
        )
      }
      creating={creating}
      onNewWearer={(name) => openIntakeDialog(() => openNewWearer(name))}
    />
  );
}
