import { act, render, screen } from "@testing-library/react";
import { expect, test, vi } from "vitest";
import { PageDialogsProvider, usePageDialogs } from "./page-dialogs";

const session = vi.hoisted(() => ({ currentFileId: "fa" as string | null }));
vi.mock("@/features/session", () => ({ useWearerSession: () => session }));

type Opened = Parameters<ReturnType<typeof usePageDialogs>["open"]>[0];

function Shown({ opening }: { opening: Opened }) {
  const { dialog, open } = usePageDialogs();
  return (
    <button type="button" onClick={() => open(opening)}>
      {dialog ?? "none"}
    </button>
  );
}

// The page opens another file by itself when the wearer's latest one, read meanwhile, is another than the one
// shown at once: an order sheet or a report opened on the first would go on with the other's lenses.
// biome-ignore format: a table
test.each<[Opened, next: string, shown: string]>([
  ["order", "local_2", "none"],
  ["report", "local_2", "none"],
  ["control", "local_2", "none"],
  ["order", "fa", "order"],
  ["photodoc", "local_2", "photodoc"],
  ["differential", "local_2", "differential"],
])("%s, once the page shows %s, is %s", (opening, next, shown) => {
  session.currentFileId = "fa";
  const page = () => (
    <PageDialogsProvider>
      <Shown opening={opening} />
    </PageDialogsProvider>
  );
  const { rerender } = render(page());
  act(() => screen.getByRole("button").click());
  expect(screen.getByRole("button").textContent).toBe(opening);

  session.currentFileId = next;
  rerender(page());
  expect(screen.getByRole("button").textContent).toBe(shown);
  // Nor does it come back with the file it was opened on.
  session.currentFileId = "fa";
  rerender(page());
  expect(screen.getByRole("button").textContent).toBe(next === "fa" ? opening : shown);
});
