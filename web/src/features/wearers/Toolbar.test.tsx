import { act, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { expect, test, vi } from "vitest";
import type { Handlers } from "@/core/testing";
import type { WearerSearchRow } from "@/domain/wearers/wearer";
import { ANNE, MARC, renderInDirectory, startingWith } from "./directory.testing";
import { Toolbar } from "./Toolbar";
import { useWearerSearch } from "./useWearerDirectory";

function Shown() {
  return (
    <output>
      {useWearerSearch()
        .clientResults.map(({ id }) => id)
        .join(",")}
    </output>
  );
}

function renderToolbar(
  found: (query: string) => WearerSearchRow[] | Promise<WearerSearchRow[]>,
  core: Handlers = {},
) {
  const onOpenWearer = vi.fn();
  renderInDirectory(
    <>
      <Toolbar view="cards" onView={() => {}} onOpenWearer={onOpenWearer} />
      <Shown />
    </>,
    found,
    2,
    core,
  );
  return { onOpenWearer, box: screen.getByRole("searchbox"), shown: screen.getByRole("status") };
}

test("the down arrow pressed before the list answers the text typed opens that text's first wearer", async () => {
  const held: Record<string, () => void> = {};
  const { onOpenWearer, box, shown } = renderToolbar((query) => {
    const wearers = startingWith([ANNE, MARC], query);
    if (query !== "dupont m") return wearers;
    return new Promise((resolve) => {
      held[query] = () => resolve(wearers);
    });
  });
  const user = userEvent.setup();
  await waitFor(() => expect(shown).toHaveTextContent("w-anne,w-marc"));
  await user.type(box, "dupont");
  await waitFor(() => expect(shown).toHaveTextContent("w-anne,w-marc"));

  await user.type(box, " m{ArrowDown}");
  await waitFor(() => expect(held["dupont m"]).toBeDefined());
  // Still the list of "dupont", Anne first: nobody is opened yet.
  expect(shown).toHaveTextContent("w-anne,w-marc");
  expect(onOpenWearer).not.toHaveBeenCalled();

  act(() => held["dupont m"]());
  await waitFor(() => expect(onOpenWearer).toHaveBeenCalledTimes(1));
  expect(onOpenWearer.mock.calls[0][0].id).toBe(MARC.id);
});

test("a text longer than any name is refused beside the box, and nothing is searched", async () => {
  const asked: string[] = [];
  const { box, shown } = renderToolbar((query) => {
    asked.push(query);
    return [ANNE];
  });
  const user = userEvent.setup();
  await waitFor(() => expect(shown).toHaveTextContent("w-anne"));
  asked.length = 0;
  await user.click(box);
  await user.paste("é".repeat(101));
  expect(await screen.findByRole("alert")).toHaveTextContent(
    "Recherche trop longue (101 caractères : 100 au plus)",
  );
  expect(shown).toHaveTextContent("");
  await user.keyboard("{Enter}");
  expect(asked).toEqual([]);
});

test("a cache counted at start is searched as the fitter types, though its first search failed offline", async () => {
  let searches = 0;
  const { box, shown } = renderToolbar(
    (query) => {
      searches += 1;
      if (searches === 1) throw "Cache occupé";
      return startingWith([ANNE, MARC], query);
    },
    { sync_wearers: () => Promise.reject("Erreur connexion API") },
  );
  await waitFor(() => expect(searches).toBe(1));
  await userEvent.setup().type(box, "dupont a");
  await waitFor(() => expect(shown).toHaveTextContent("w-anne"));
});
