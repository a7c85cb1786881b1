import { render } from "@testing-library/react";
import type { ReactNode } from "react";
import { NavigationProvider } from "@/core/navigation";
import { type Handlers, installFakeCore } from "@/core/testing";
import type { WearerSearchRow } from "@/domain/wearers/wearer";
import { AuthProvider } from "@/features/account";
import { WearerDirectoryProvider } from "./useWearerDirectory";

export const ANNE = { id: "w-anne", firstName: "Anne", lastName: "DUPONT" };
export const MARC = { id: "w-marc", firstName: "Marc", lastName: "DUPONT" };

/** Wearers whose "LAST first" begins with the query, in lower case. */
export const startingWith = (wearers: WearerSearchRow[], query: string) =>
  wearers.filter(({ firstName, lastName }) => `${lastName} ${firstName}`.toLowerCase().startsWith(query));

/**
 * Draws `ui` in the wearer directory of a signed-in fitter whose cache holds `cached` wearers, and whom the
 * cache's search answers with `found` for a query. `core` replaces the answers of some commands.
 */
export function renderInDirectory(
  ui: ReactNode,
  found: (query: string) => WearerSearchRow[] | Promise<WearerSearchRow[]>,
  cached = 3,
  core: Handlers = {},
) {
  const signedIn = () => ({ authenticated: true, username: "lea" });
  installFakeCore({
    orvane_auth_status: signedIn,
    refresh_profile: signedIn,
    get_wearers_count: () => ({ count: cached }),
    search_wearers: async ({ query }) => {
      const wearers = await found(String(query ?? ""));
      return { success: true, wearers, count: wearers.length, cacheSize: cached };
    },
    sync_wearers: () => ({ success: true, count: cached, new: 0, updated: 0, unchanged: cached }),
    sync_pending_notes: () => ({ success: true, files: 0 }),
    get_all_current_lenses: () => ({ success: true, lenses: [] }),
    ...core,
  });
  render(
    <NavigationProvider>
      <AuthProvider>
        <WearerDirectoryProvider>{ui}</WearerDirectoryProvider>
      </AuthProvider>
    </NavigationProvider>,
  );
}
