import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, expect, test, vi } from "vitest";
import { installFakeCore } from "@/core/testing";
import { AccountPicker } from "./AccountPicker";

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

const ACCOUNT = { href: "/accounts/7", name: "Optique du Port", number: "0042" };

async function typeQuery(text: string) {
  fireEvent.change(screen.getByPlaceholderText("Numéro de compte, nom ou e-mail"), {
    target: { value: text },
  });
  await act(() => vi.advanceTimersByTimeAsync(500));
}

test.each([
  // The platform searches from 2 to 100 characters; the picker waits for 3. Characters are code points.
  ["2 letters", "ab", false, ""],
  ["3 letters", "abc", true, "Optique du Port"],
  ["100 accented letters between blanks", `  ${"é".repeat(100)}  `, true, "Optique du Port"],
  ["100 emoji", "😀".repeat(100), true, "Optique du Port"],
  ["101 letters", "a".repeat(101), false, "100 caractères au plus"],
])("the account search for %s is sent: %s", async (_, query, sent, shown) => {
  const core = installFakeCore({ search_accounts: () => ({ success: true, accounts: [ACCOUNT] }) });
  render(<AccountPicker value={undefined} onChange={vi.fn()} />);
  await typeQuery(query);
  expect(core.argsOf("search_accounts")).toEqual(sent ? [{ query: query.trim() }] : []);
  if (shown) expect(screen.getByText(shown)).toBeTruthy();
  expect(screen.queryByText("Aucun compte trouvé.")).toBeNull();
});
