import { act, render, waitFor } from "@testing-library/react";
import type { SyntheticEvent } from "react";
import { expect, test } from "vitest";
import { NavigationProvider } from "@/core/navigation";
import { installFakeCore } from "@/core/testing";
import { AuthProvider, useAuth } from "@/features/account";
import { useWearerDirectory, useWearerSearch, WearerDirectoryProvider } from "./useWearerDirectory";

const LEAS = [{ id: "w-lea", firstName: "Inès", lastName: "MOREL" }];
const MARCS = [{ id: "w-marc", firstName: "Paul", lastName: "ROCHE" }];

interface Seen {
  auth?: ReturnType<typeof useAuth>;
  shown?: string[];
  syncedAt?: Date | null;
}

function Probe({ seen }: { seen: Seen }) {
  seen.auth = useAuth();
  seen.syncedAt = useWearerDirectory().lastSyncAt;
  seen.shown = useWearerSearch().clientResults.map(({ id }) => id);
  return null;
}

test.each([
  { marc: "offline, with none cached", cached: [], online: false },
  { marc: "online", cached: MARCS, online: true },
])(
  "a fitter signing in after another's session ended without a sign-out, $marc, is shown their wearers alone",
  async ({ cached, online }) => {
    const wearers: Record<string, typeof LEAS> = { lea: LEAS, marc: cached };
    let user: string | null = "lea";
    const status = () => ({ authenticated: user !== null, username: user });
    installFakeCore({
      orvane_auth_status: status,
      refresh_profile: status,
      auto_login_saved: () => ({ success: true, username: "lea" }),
      orvane_login: ({ username }) => {
        user = String(username);
        return { success: true };
      },
      get_wearers_count: () => ({ count: user ? wearers[user].length : 0 }),
      search_wearers: () => {
        const found = user ? wearers[user] : [];
        return { success: true, wearers: found, count: found.length, cacheSize: found.length };
      },
      sync_wearers: () => {
        if (user !== "marc" || !online) throw "Erreur connexion";
        return { success: true, count: cached.length, new: 0, updated: 0, unchanged: cached.length };
      },
      sync_pending_notes: () => ({ success: true, files: 0 }),
      get_all_current_lenses: () => ({ success: true, lenses: [] }),
    });
    const seen: Seen = {};
    render(
      <NavigationProvider>
        <AuthProvider>
          <WearerDirectoryProvider>
            <Probe seen={seen} />
          </WearerDirectoryProvider>
        </AuthProvider>
      </NavigationProvider>,
    );
    await waitFor(() => expect(seen.shown).toEqual(["w-lea"]));

    // The session ends in the core (a refused refresh): the account page finds it signed out.
    user = null;
    act(() => seen.auth?.refreshProfile());
    await waitFor(() => expect(seen.auth?.authStatus.authenticated).toBe(false));

    act(() => seen.auth?.setLoginEmail("marc"));
    await act(() => seen.auth?.handleLogin({ preventDefault() {} } as SyntheticEvent));
    await waitFor(() => expect(seen.auth?.authStatus.username).toBe("marc"));
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(seen.shown).toEqual(cached.map(({ id }) => id));
    expect(seen.syncedAt instanceof Date).toBe(online);
  },
);
