import { act, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { expect, test, vi } from "vitest";
import { NavigationProvider } from "@/core/navigation";
import { installFakeCore } from "@/core/testing";
import { AuthProvider } from "@/features/account";
import { Toolbar } from "./Toolbar";
import { useWearerSearch, WearerDirectoryProvider } from "./useWearerDirectory";

const ANNE = { id: "w-anne", firstName: "Anne", lastName: "DUPONT" };
const MARC = { id: "w-marc", firstName: "Marc", lastName: "DUPONT" };

function Shown() {
  return (
    <output>
      {useWearerSearch()
        .clientResults.map(({ id }) => id)
        .join(",")}
    </output>
  );
}

test("the down arrow pressed before the list answers the text typed opens that text's first wearer", async () => {
  const held: Record<string, () => void> = {};
  installFakeCore({
    orvane_auth_status: () => ({ authenticated: true, username: "lea" }),
    refresh_profile: () => ({ authenticated: true, username: "lea" }),
    get_wearers_count: () => ({ count: 2 }),
    search_wearers: ({ query }) => {
      const text = String(query);
      const wearers = [ANNE, MARC].filter(({ firstName, lastName }) =>
        `${lastName} ${firstName}`.toLowerCase().startsWith(text),
      );
      const reply = { success: true, wearers, count: wearers.length, cacheSize: 2 };
      if (text !== "dupont m") return reply;
      return new Promise((resolve) => {
        held[text] = () => resolve(reply);
      });
    },
    sync_wearers: () => ({ success: true, count: 2, new: 0, updated: 0, unchanged: 2 }),
    sync_pending_notes: () => ({ success: true, files: 0 }),
    get_all_current_lenses: () => ({ success: true, lenses: [] }),
  });
  const onOpenWearer = vi.fn();
  render(
    <NavigationProvider>
      <AuthProvider>
        <WearerDirectoryProvider>
          <Toolbar view="cards" onView={() => {}} onOpenWearer={onOpenWearer} />
          <Shown />
        </WearerDirectoryProvider>
      </AuthProvider>
    </NavigationProvider>,
  );
  const user = userEvent.setup();
  const box = screen.getByRole("searchbox");
  await waitFor(() => expect(screen.getByRole("status")).toHaveTextContent("w-anne,w-marc"));
  await user.type(box, "dupont");
  await waitFor(() => expect(screen.getByRole("status")).toHaveTextContent("w-anne,w-marc"));

  await user.type(box, " m{ArrowDown}");
  await waitFor(() => expect(held["dupont m"]).toBeDefined());
  // Still the list of "dupont", Anne first: nobody is opened yet.
  expect(screen.getByRole("status")).toHaveTextContent("w-anne,w-marc");
  expect(onOpenWearer).not.toHaveBeenCalled();

  act(() => held["dupont m"]());
  await waitFor(() => expect(onOpenWearer).toHaveBeenCalledTimes(1));
  expect(onOpenWearer.mock.calls[0][0].id).toBe(MARC.id);
});

test("a text longer than any name is refused beside the box, and nothing is searched", async () => {
  const asked: string[] = [];
  installFakeCore({
    orvane_auth_status: () => ({ authenticated: true, username: "lea" }),
    refresh_profile: () => ({ authenticated: true, username: "lea" }),
    get_wearers_count: () => ({ count: 2 }),
    search_wearers: ({ query }) => {
      asked.push(String(query));
      return { success: true, wearers: [ANNE], count: 1, cacheSize: 2 };
    },
    sync_wearers: () => ({ success: true, count: 2, new: 0, updated: 0, unchanged: 2 }),
    sync_pending_notes: () => ({ success: true, files: 0 }),
    get_all_current_lenses: () => ({ success: true, lenses: [] }),
  });
  render(
    <NavigationProvider>
      <AuthProvider>
        <WearerDirectoryProvider>
          <Toolbar view="cards" onView={() => {}} onOpenWearer={() => {}} />
          <Shown />
        </WearerDirectoryProvider>
      </AuthProvider>
    </NavigationProvider>,
  );
  const user = userEvent.setup();
  await waitFor(() => expect(screen.getByRole("status")).toHaveTextContent("w-anne"));
  asked.length = 0;
  await user.click(screen.getByRole("searchbox"));
  await user.paste("é".repeat(101));
  expect(await screen.findByRole("alert")).toHaveTextContent(
    "Recherche trop longue (101 caractères : 100 au plus)",
  );
  expect(screen.getByRole("status")).toHaveTextContent("");
  await user.keyboard("{Enter}");
  expect(asked).toEqual([]);
});
