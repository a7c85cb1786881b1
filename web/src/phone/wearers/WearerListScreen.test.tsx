import { act, fireEvent, render, screen } from "@testing-library/react";
import { expect, test, vi } from "vitest";
import type { PhoneDataSource } from "../data/data-source";
import { createDemoSource } from "../data/demo-source";
import { NavigationContext } from "../navigation";
import { WearerListScreen } from "./WearerListScreen";

test("a search overtaken by the next one does not report its failure over the next one's wearers", async () => {
  vi.useFakeTimers();
  const demo = createDemoSource();
  const source: PhoneDataSource = {
    ...demo,
    kind: "orvane",
    searchWearers: (query) =>
      query === "ma"
        ? new Promise((_, fail) => setTimeout(() => fail("Recherche impossible"), 1000))
        : demo.searchWearers(query),
  };
  const navigation = { source, push() {}, pop() {}, openPatient() {}, signOut() {} };
  render(
    <NavigationContext value={navigation}>
      <WearerListScreen />
    </NavigationContext>,
  );
  const field = screen.getByRole("searchbox", { name: "Chercher un porteur" });
  fireEvent.change(field, { target: { value: "ma" } });
  await act(() => vi.advanceTimersByTimeAsync(200));
  fireEvent.change(field, { target: { value: "mal" } });
  await act(() => vi.advanceTimersByTimeAsync(200));
  const found = screen.getAllByRole("listitem").length;
  expect(found).toBeGreaterThan(0);
  await act(() => vi.advanceTimersByTimeAsync(1000));
  expect(screen.queryByText("Recherche impossible")).toBeNull();
  expect(screen.getAllByRole("listitem")).toHaveLength(found);
  vi.useRealTimers();
});
