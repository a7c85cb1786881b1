import { act, render, screen, waitFor } from "@testing-library/react";
import { expect, test } from "vitest";
import { createDemoSource } from "../data/demo-source";
import { Stack, type StackEntry } from "./Stack";

test("the screen under the top one keeps neither the keys nor their return", async () => {
  const source = createDemoSource();
  const [first] = await source.searchWearers("");
  const app = { source, openPatient() {}, signOut() {} };
  const list: StackEntry = { key: 1, route: { name: "wearers" } };
  const wearer: StackEntry = { key: 2, route: { name: "wearer", id: first.id, title: "Porteur" } };
  const stack = (entries: StackEntry[]) => (
    <Stack tab="wearers" entries={entries} onChange={() => {}} current app={app} />
  );
  const { container, rerender } = render(stack([list]));
  const row = (await screen.findAllByRole("button", { name: new RegExp(first.lastName, "i") }))[0];
  act(() => row.focus());
  expect(document.activeElement).toBe(row);

  rerender(stack([list, wearer]));
  const [under, top] = container.querySelectorAll(".m-screen");
  expect(under.getAttribute("aria-hidden")).toBe("true");
  expect(top.hasAttribute("aria-hidden")).toBe(false);
  // The row pressed lets the keys go once its list has gone under.
  await waitFor(() => expect(document.activeElement).toBe(document.body));
  // Sent back to the screen on top when the keys reach the one below.
  act(() => row.focus());
  expect(document.activeElement).toBe(top);
});
