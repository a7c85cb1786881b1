import { act, render, screen, waitFor } from "@testing-library/react";
import { expect, test } from "vitest";
import type { AuthStatusReply } from "@/core/commands/auth";
import { NavigationProvider } from "@/core/navigation";
import { installFakeCore } from "@/core/testing";
import { AuthProvider, useAuth } from "@/features/account";
import { AccountStatus } from "./Sidebar";

function SignInLine() {
  const { authStatus } = useAuth();
  return (
    <AccountStatus
      signedIn={authStatus.authenticated}
      username={authStatus.username}
      reachable={authStatus.reachable !== false}
      sessionRefused={authStatus.sessionRefused === true}
    />
  );
}

/** The sidebar's sign-in line for a fitter signed in with this status; the core, to send it news. */
function showLine(status: Partial<AuthStatusReply>) {
  const core = installFakeCore({
    orvane_auth_status: () => ({ authenticated: true, username: "lea@exemple.fr", ...status }),
    auto_login_saved: () => ({ success: false, hadSaved: false }),
  });
  render(
    <NavigationProvider>
      <AuthProvider>
        <SignInLine />
      </AuthProvider>
    </NavigationProvider>,
  );
  return { core, line: () => screen.getByTitle(/Orvane/) };
}

test("the sign-in line says the platform cannot be reached while signed in, and connected once it answers", async () => {
  const { core, line } = showLine({ reachable: false });
  await waitFor(() => expect(line().textContent).toBe("Orvane injoignable"));
  expect(line().title).toContain("lea@exemple.fr");

  act(() => core.emit("platform-reach", { reachable: true }));
  expect(line().textContent).toBe("Orvane connecté");
  act(() => core.emit("platform-reach", { reachable: false }));
  expect(line().textContent).toBe("Orvane injoignable");
});

test("a session the platform refused is not called connected, until the platform takes a token again", async () => {
  const { core, line } = showLine({ reachable: true, sessionRefused: true });
  await waitFor(() => expect(line().textContent).toBe("Session Orvane expirée"));
  expect(line().title).toContain("reconnectez-vous");

  // Unreachable says more than refused: no answer at all came.
  act(() => core.emit("platform-reach", { reachable: false, sessionRefused: true }));
  expect(line().textContent).toBe("Orvane injoignable");
  act(() => core.emit("platform-reach", { reachable: true, sessionRefused: true }));
  expect(line().textContent).toBe("Session Orvane expirée");
  act(() => core.emit("platform-reach", { reachable: true, sessionRefused: false }));
  expect(line().textContent).toBe("Orvane connecté");
});
