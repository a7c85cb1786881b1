import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { expect, test, vi } from "vitest";
import { NavigationProvider } from "@/core/navigation";
import { readStored, writeStored } from "@/core/storage";
import { installFakeCore } from "@/core/testing";
import { STARTS_SIGNED_IN } from "./drawnAhead";
import { SignInScreen } from "./SignInScreen";
import { AuthProvider } from "./useAuth";

function showForm() {
  vi.stubGlobal("matchMedia", () => ({ matches: true, addEventListener() {}, removeEventListener() {} }));
  const signIns: unknown[] = [];
  installFakeCore({
    orvane_auth_status: () => ({ authenticated: false, username: null }),
    auto_login_saved: () => ({ success: false, hadSaved: false }),
    orvane_login: (args) => {
      signIns.push(args);
      return { success: true, username: args.username, remembered: false };
    },
  });
  render(
    <NavigationProvider>
      <AuthProvider>
        <SignInScreen />
      </AuthProvider>
    </NavigationProvider>,
  );
  const type = (placeholder: string, value: string) =>
    fireEvent.change(screen.getByPlaceholderText(placeholder), { target: { value } });
  return { signIns, type, button: () => screen.getByRole("button", { name: "Se connecter" }) };
}

// The longest address that mail carries has 254 characters.
const address = (length: number) => `${"a".repeat(length - 11)}@exemple.fr`;

test.each([
  { field: "the address", email: address(255), password: "lentille", shown: "255 caractères : 254 au plus" },
  {
    field: "the password",
    email: "lea@exemple.fr",
    password: "p".repeat(257),
    shown: "257 caractères : 256 au plus",
  },
])("$field over its length stays on its field with the count, and nothing is sent", async (typed) => {
  const { signIns, type, button } = showForm();
  await screen.findByRole("button", { name: "Se connecter" });
  type("prenom@exemple.fr", typed.email);
  type("Mot de passe", typed.password);

  expect(screen.getByRole("alert")).toHaveTextContent(typed.shown);
  expect(button()).toBeDisabled();
  // Enter in a field submits the form whatever the button says.
  await act(async () => void fireEvent.submit(button().closest("form") as HTMLFormElement));
  expect(signIns).toEqual([]);
});

test("the longest address and password go as typed, and a sign-in not remembered leaves nothing for the next start", async () => {
  writeStored(STARTS_SIGNED_IN, "1");
  const { signIns, type, button } = showForm();
  await screen.findByRole("button", { name: "Se connecter" });
  type("prenom@exemple.fr", address(254));
  type("Mot de passe", "p".repeat(256));

  expect(screen.queryByRole("alert")).toBeNull();
  await waitFor(() => expect(button()).toBeEnabled());
  await act(async () => void fireEvent.click(button()));
  await waitFor(() =>
    expect(signIns).toEqual([{ username: address(254), password: "p".repeat(256), remember: false }]),
  );
  await waitFor(() => expect(readStored(STARTS_SIGNED_IN)).toBeNull());
});
