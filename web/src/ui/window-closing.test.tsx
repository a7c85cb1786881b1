import { act, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { expect, test } from "vitest";
import { answerWindowClosing } from "@/core/closing";
import { installFakeCore } from "@/core/testing";
import { useDelayedSave } from "@/core/useDelayedSave";
import { ValueCell } from "./ValueCell";

// A value held back by a delayed save, as the lens card and the wearer card hold theirs.
function HeldValue({ write }: { write: (value: number | null) => Promise<unknown> }) {
  const [value, setValue] = useState<number | null>(7.8);
  const { schedule } = useDelayedSave(
    60_000,
    () => write(value),
    () => {},
  );
  return (
    <ValueCell
      label="r0"
      value={value}
      step={0.01}
      min={5}
      max={10}
      onCommit={(typed) => {
        setValue(typed);
        schedule();
      }}
    />
  );
}

test("a value still in its field when the window closes is saved before the window is let go", async () => {
  const written: (number | null)[] = [];
  const core = installFakeCore({ ready_to_close: () => null });
  answerWindowClosing();
  render(<HeldValue write={async (value) => void written.push(value)} />);
  await userEvent.click(screen.getByRole("button", { name: "r0 7,80" }));
  await userEvent.clear(screen.getByLabelText("r0"));
  await userEvent.keyboard("7,85");

  act(() => core.emit("window-closing", null));
  await waitFor(() => expect(core.argsOf("ready_to_close")).toHaveLength(1));
  expect(written).toEqual([7.85]);
});
