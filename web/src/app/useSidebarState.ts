import { useNavigation } from "@/core/navigation";
import { useAuth } from "@/features/account";
import { useImportState, useSources } from "@/features/import";
import { useOrders } from "@/features/orders";
import type { SidebarState } from "./sidebar/Sidebar";

/** Gathers from the areas what the sidebar shows. */
export function useSidebarState(): SidebarState {
  const { page, navigate } = useNavigation();
  const { authStatus, refreshProfile } = useAuth();
  const sources = useSources();
  const { pendingCount } = useImportState();
  const { toPlaceCount } = useOrders();

  return {
    page,
    onNavigate(chosen) {
      navigate(chosen);
      if (chosen === "account") refreshProfile();
    },
    badges: { topos: pendingCount, orders: toPlaceCount },
    openWearerId: null,
    parked: { wearers: [], onRestore: () => {}, onRemove: () => {} },
    account: { signedIn: authStatus.authenticated, username: authStatus.username },
    watch: {
      running: sources.status === "running",
      scanning: sources.scanning,
      folderCount: sources.scanPaths.length,
    },
  };
}
