import { useWearerSession } from "@/features/session";
import { WearerCardPanel } from "./WearerCardPanel";

/** The card of the open wearer, while the session asks for it. */
export function OpenWearerCard() {
  const { selectedWearer, showWearerInfo, setShowWearerInfo, openFileDetails } = useWearerSession();
  if (!selectedWearer || !showWearerInfo) return null;
  const close = () => setShowWearerInfo(false);
  return (
    <WearerCardPanel
      key={selectedWearer.wearer.id}
      wearer={selectedWearer.wearer}
      onClose={close}
      onOpenFile={(fileId) => {
        close();
        void openFileDetails(fileId);
      }}
    />
  );
}
