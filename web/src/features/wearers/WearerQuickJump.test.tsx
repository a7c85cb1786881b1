import { screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { expect, test, vi } from "vitest";
import type { WearerSearchRow } from "@/domain/wearers/wearer";
import { ANNE, MARC, renderInDirectory, startingWith } from "./directory.testing";
import { WearerQuickJump } from "./WearerQuickJump";

const OPEN = { id: "w-open", firstName: "Marc", lastName: "DUPONTEL" };

function renderJump(found: (query: string) => WearerSearchRow[]) {
  const onOpenWearer = vi.fn();
  renderInDirectory(
    <WearerQuickJump openWearerId={OPEN.id} parked={[]} now={0} onOpenWearer={onOpenWearer} />,
    found,
  );
  return { onOpenWearer, box: screen.getByRole("combobox") };
}

test("Enter typed before the list answers the new text opens that text's wearer, not the list before's first", async () => {
  // Both are DUPONT: "dupont" lists Anne first, "dupont m" only Marc.
  const { onOpenWearer, box } = renderJump((query) => startingWith([ANNE, MARC, OPEN], query));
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
