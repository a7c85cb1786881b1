import { act, render, screen } from "@testing-library/react";
import { expect, test, vi } from "vitest";

let arrive = () => {};
const load = vi.fn(
  () =>
    new Promise<() => string>((resolve) => {
      arrive = () => resolve(() => "Nouveau porteur");
    }),
);
vi.mock("@/features/intake", () => ({ loadIntakeDialogs: () => load() }));

const { IntakeDialogs, intakeDialogsReady, openIntakeDialog } = await import("./IntakeDialogs");

test("a dialog asked for before its code is there opens once it is, then at once, and the code is fetched once", async () => {
  const opened: string[] = [];
  render(<IntakeDialogs />);
  openIntakeDialog(() => opened.push("first"));
  expect(screen.queryByText("Nouveau porteur")).toBeNull();
  expect(opened).toEqual([]);

  await act(async () => arrive());
  expect(opened).toEqual(["first"]);
  expect(await screen.findByText("Nouveau porteur")).toBeInTheDocument();

  openIntakeDialog(() => opened.push("second"));
  expect(opened).toEqual(["first", "second"]);
  await intakeDialogsReady();
  render(<IntakeDialogs />);
  expect(screen.getAllByText("Nouveau porteur")).toHaveLength(2);
  expect(load).toHaveBeenCalledTimes(1);
});
