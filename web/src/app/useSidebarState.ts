import { useNavigation } from "@/core/navigation";
import { useImportState, useSources } from "@/features/import";
import type { SidebarProps } from "./sidebar/Sidebar";

/** Gathers from the areas what the sidebar shows. */
export function useSidebarState(): SidebarProps {
  const { page, navigate } = useNavigation();
  const sources = useSources();
  const { pendingCount } = useImportState();

  return {
    page,
    onNavigate: navigate,
    badges: { topos: pendingCount },
    openWearerId: null,
    parked: { wearers: [], onRestore: () => {}, onRemove: () => {} },
    account: { signedIn: false },
    watch: {
      running: sources.status === "running",
      scanning: sources.scanning,
      folderCount: sources.scanPaths.length,
    },
  };
}
