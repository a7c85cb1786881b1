import { RefreshCw } from "lucide-react";
import { Button } from "@/ui/Button";
import { useSources } from "./sources";

export function RescanButton() {
  const { scanning, rescanAll } = useSources();
  return (
    <Button
      icon={RefreshCw}
      busy={scanning}
      onClick={rescanAll}
      title="Analyser de nouveau les dossiers surveillés"
    >
      Actualiser
    </Button>
  );
}
