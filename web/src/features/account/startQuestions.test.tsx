import { render, waitFor } from "@testing-library/react";
import { expect, test, vi } from "vitest";
import { NavigationProvider, useNavigation } from "@/core/navigation";
import { installFakeCore } from "@/core/testing";
import { askAtStart, pageAtStart } from "./startQuestions";
import { AuthProvider, useAuth } from "./useAuth";

const toasts = vi.hoisted(() => [] as string[]);
vi.mock("@/ui/Toasts", async (original) => ({
  ...(await original<typeof import("@/ui/Toasts")>()),
  useNotify: () => (kind: string, title: string) => toasts.push(`${kind}: ${title}`),
}));

const SIGNED_IN = { authenticated: true, username: "lea@exemple.fr" };
const SIGNED_OUT = { authenticated: false, username: null };

function Screens({ seen }: { seen: string[] }) {
  const { authChecked, loginEmail, loginError } = useAuth();
  const { page } = useNavigation();
  seen.push(authChecked ? [page, loginEmail, loginError].filter(Boolean).join(" ") : "waiting");
  return null;
}

/** What each render showed, the window having asked the start's questions before drawing. */
async function startWith(handlers: Parameters<typeof installFakeCore>[0]) {
  const core = installFakeCore(handlers);
  await askAtStart();
  const seen: string[] = [];
  render(
    <NavigationProvider initialPage={pageAtStart()}>
      <AuthProvider>
        <Screens seen={seen} />
      </AuthProvider>
    </NavigationProvider>,
  );
  return { core, seen };
}

test.each([
  {
    when: "signed out, nothing saved",
    status: SIGNED_OUT,
    automatic: { success: false, hadSaved: false },
    first: "account",
  },
  {
    when: "signed in, nothing saved",
    status: SIGNED_IN,
    automatic: { success: false, hadSaved: false },
    first: "clients",
  },
])("$when: the first screen is the one the answers lead to", async ({ status, automatic, first }) => {
  const { core, seen } = await startWith({
    orvane_auth_status: () => status,
    auto_login_saved: () => automatic,
  });
  await new Promise((resolve) => setTimeout(resolve, 20));
  expect(seen[0]).toBe(first);
  expect(new Set(seen)).toEqual(new Set([first]));
  expect(core.argsOf("auto_login_saved")).toHaveLength(1);
  expect(core.argsOf("orvane_auth_status")).toHaveLength(1);
});

test("with saved credentials the wait is shown, then the automatic sign-in goes on from the answer already asked", async () => {
  let signedIn = false;
  const { core, seen } = await startWith({
    orvane_auth_status: () => (signedIn ? SIGNED_IN : SIGNED_OUT),
    auto_login_saved: () => {
      signedIn = true;
      return { success: true, username: "lea@exemple.fr" };
    },
  });
  expect(seen[0]).toBe("waiting");
  await waitFor(() => expect(seen.at(-1)).toBe("clients lea@exemple.fr"));
  expect(core.argsOf("auto_login_saved")).toHaveLength(1);
});

test("a failed automatic sign-in leaves the start to the hook, which shows its error under the form", async () => {
  const { seen } = await startWith({
    orvane_auth_status: () => SIGNED_OUT,
    auto_login_saved: () => ({ success: false, hadSaved: true, error: "Identifiants refusés" }),
  });
  expect(seen[0]).toBe("waiting");
  await waitFor(() => expect(seen.at(-1)).toBe("account Identifiants refusés"));
});

// The identity server that answered with an error of its own was reached.
test.each([
  ["network", "Serveur Orvane injoignable — vérifiez votre connexion", "info: Orvane injoignable"],
  ["server", "Serveur Orvane indisponible (HTTP 503) — réessayez plus tard", "info: Orvane indisponible"],
])("a saved sign-in that fails on a %s error says so", async (errorKind, error, toast) => {
  toasts.length = 0;
  const { seen } = await startWith({
    orvane_auth_status: () => SIGNED_OUT,
    auto_login_saved: () => ({ success: false, hadSaved: true, error, errorKind }),
  });
  await waitFor(() => expect(seen.at(-1)).toBe(`account ${error}`));
  expect(toasts).toEqual([toast]);
});
