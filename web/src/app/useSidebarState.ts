import { useNavigation } from "@/core/navigation";
import type { SidebarProps } from "./sidebar/Sidebar";

/** Gathers from the areas what the sidebar shows. */
export function useSidebarState(): SidebarProps {
  const { page, navigate } = useNavigation();

  return {
    page,
    onNavigate: navigate,
    badges: {},
    openWearerId: null,
    parked: { wearers: [], onRestore: () => {}, onRemove: () => {} },
    account: { signedIn: false },
    watch: { running: false, scanning: false, folderCount: 0 },
  };
}
