import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { expect, test, vi } from "vitest";
import { NavigationProvider } from "@/core/navigation";
import { installFakeCore } from "@/core/testing";
import type { WearerSearchRow } from "@/domain/wearers/wearer";
import { AuthProvider } from "@/features/account";
import { WearerDirectoryProvider } from "./useWearerDirectory";
import { WearerQuickJump } from "./WearerQuickJump";

const ANNE = { id: "w-anne", firstName: "Anne", lastName: "DUPONT" };
const MARC = { id: "w-marc", firstName: "Marc", lastName: "DUPONT" };
const OPEN = { id: "w-open", firstName: "Marc", lastName: "DUPONTEL" };

function renderJump(found: (query: string) => WearerSearchRow[]) {
  installFakeCore({
    orvane_auth_status: () => ({ authenticated: true, username: "lea" }),
    refresh_profile: () => ({ authenticated: true, username: "lea" }),
    get_wearers_count: () => ({ count: 3 }),
    search_wearers: ({ query }) => {
      const wearers = found(String(query ?? ""));
      return { success: true, wearers, count: wearers.length, cacheSize: 3 };
    },
    sync_wearers: () => ({ success: true, count: 3, new: 0, updated: 0, unchanged: 3 }),
    sync_pending_notes: () => ({ success: true, files: 0 }),
    get_all_current_lenses: () => ({ success: true, lenses: [] }),
  });
  const onOpenWearer = vi.fn();
  render(
    <NavigationProvider>
      <AuthProvider>
        <WearerDirectoryProvider>
          <WearerQuickJump openWearerId={OPEN.id} parked={[]} now={0} onOpenWearer={onOpenWearer} />
        </WearerDirectoryProvider>
      </AuthProvider>
    </NavigationProvider>,
  );
  return { onOpenWearer, box: screen.getByRole("combobox") };
}

test("Enter typed before the list answers the new text opens that text's wearer, not the list before's first", async () => {
  // Both are DUPONT: "dupont" lists Anne first, "dupont m" only Marc.
  const { onOpenWearer, box } = renderJump((query) =>
    [ANNE, MARC, OPEN].filter(({ firstName, lastName }) =>
      `${lastName} ${firstName}`.toLowerCase().startsWith(query),
    ),
  );
  const user = userEvent.setup();
  await user.type(box, "dupont");
  await screen.findByRole("option", { name: /DUPONT\s*Anne/ });
  // The open wearer is never offered.
  expect(screen.queryByRole("option", { name: /DUPONTEL/ })).toBeNull();

  await user.type(box, " m{Enter}");
  await waitFor(() => expect(onOpenWearer).toHaveBeenCalledTimes(1));
  expect(onOpenWearer.mock.calls[0][0].id).toBe(MARC.id);
  expect(box).toHaveValue("");
});

test("Enter while the list answers the text opens its active wearer; with no match, nobody", async () => {
  const { onOpenWearer, box } = renderJump((query) => (query === "dupont" ? [ANNE, MARC] : []));
  const user = userEvent.setup();
  await user.type(box, "dupont");
  await screen.findByRole("option", { name: /DUPONT\s*Marc/ });
  await user.keyboard("{ArrowDown}{Enter}");
  expect(onOpenWearer.mock.calls.map(([wearer]) => wearer.id)).toEqual([MARC.id]);

  await user.type(box, "zz{Enter}");
  await screen.findByText("Aucun porteur à ce nom.");
  expect(onOpenWearer).toHaveBeenCalledTimes(1);
});

test("a text longer than any name is refused with its reason, and nothing is searched", async () => {
  const asked: string[] = [];
  const { onOpenWearer, box } = renderJump((query) => {
    // The directory below reads the list at its start, with the empty text.
    if (query !== "") asked.push(query);
    return [ANNE];
  });
  const user = userEvent.setup();
  await user.click(box);
  await user.paste("a".repeat(101));
  expect(await screen.findByRole("alert")).toHaveTextContent(
    "Recherche trop longue (101 caractères : 100 au plus)",
  );
  await user.keyboard("{Enter}");
  await new Promise((resolve) => setTimeout(resolve, 150));
  expect(asked).toEqual([]);
  expect(onOpenWearer).not.toHaveBeenCalled();

  // 100 characters are searched.
  await user.keyboard("{Backspace}");
  await waitFor(() => expect(asked).toEqual(["a".repeat(100)]));
  expect(screen.queryByRole("alert")).toBeNull();
});
