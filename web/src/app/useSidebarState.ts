import { useNavigation } from "@/core/navigation";
import { firstFiles } from "@/domain/visits";
import { useAuth } from "@/features/account";
import { useImportState, useSources } from "@/features/import";
import { useOrders } from "@/features/orders";
import { useWearerSession } from "@/features/session";
import { useShares, useTickets } from "@/features/support";
import type { SidebarState } from "./sidebar/Sidebar";

/** Gathers from the areas what the sidebar shows. */
export function useSidebarState(): SidebarState {
  const { page, navigate } = useNavigation();
  const { authStatus, refreshProfile } = useAuth();
  const sources = useSources();
  const { pendingCount } = useImportState();
  const shares = useShares();
  const tickets = useTickets();
  const { toPlaceCount } = useOrders();
  const { selectedWearer, minimized, restoreSession, unparkWearer, closeWearer } = useWearerSession();

  return {
    page,
    onNavigate(chosen) {
      // "Porteurs" chosen on a wearer's page goes back to the list, as the page's own back arrow does.
      if (chosen === "clients" && page === "clients" && selectedWearer) closeWearer();
      navigate(chosen);
      if (chosen === "account") refreshProfile();
    },
    badges: { topos: pendingCount, orders: toPlaceCount, assistance: shares.unread, tickets: tickets.unread },
    openWearerId: selectedWearer?.wearer.id ?? null,
    parked: {
      wearers: minimized.map(({ wearer, files }) => ({ ...wearer, fileCount: firstFiles(files).length })),
      onRestore(id) {
        const entry = minimized.find(({ wearer }) => wearer.id === id);
        if (entry) void restoreSession(entry);
      },
      onRemove: unparkWearer,
    },
    account: {
      signedIn: authStatus.authenticated,
      username: authStatus.username,
      reachable: authStatus.reachable !== false,
      sessionRefused: authStatus.sessionRefused === true,
    },
    watch: {
      known: sources.status !== "checking",
      running: sources.status === "running",
      scanning: sources.scanning,
      folderCount: sources.scanPaths.length,
    },
  };
}
