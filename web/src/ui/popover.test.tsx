import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { expect, test, vi } from "vitest";

test("a popover pressed before its code is there stands closed, then opens once the code has come", async () => {
  let release = () => {};
  const arrival = new Promise<void>((resolve) => {
    release = resolve;
  });
  vi.doMock("./PopoverPanel", async (original) => {
    await arrival;
    return original();
  });
  const { Popover } = await import("./Popover");
  function Picker() {
    const [open, setOpen] = useState(false);
    return (
      <Popover
        title="Couleurs"
        open={open}
        onOpenChange={setOpen}
        trigger={<button type="button">Couleur</button>}
      >
        <p>Bleu</p>
      </Popover>
    );
  }
  render(<Picker />);

  const button = screen.getByRole("button", { name: "Couleur" });
  expect(button).toHaveAttribute("aria-haspopup", "dialog");
  await userEvent.click(button);
  expect(button).toHaveAttribute("aria-expanded", "false");
  expect(screen.queryByText("Bleu")).toBeNull();

  release();
  expect(await screen.findByRole("dialog", { name: "Couleurs" })).toHaveTextContent("Bleu");
  // The open panel hides the rest of the page from assistive technologies.
  expect(screen.getByRole("button", { name: "Couleur", hidden: true })).toHaveAttribute(
    "aria-expanded",
    "true",
  );
});
