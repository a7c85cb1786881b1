import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { expect, test, vi } from "vitest";
import { ValueCell, type ValueCellProps } from "./ValueCell";

const SPHERE = { value: -1.1, step: 0.25, min: -30, max: 30 };
const AXIS = { step: 1, min: 0, max: 180, wrap: true };

/** Reached by Tab the cell opens, and Escape leaves it focused and closed. */
async function showCell(props: Partial<ValueCellProps>) {
  const onCommit = vi.fn();
  render(
    <>
      <input type="checkbox" />
      <ValueCell label="Sphère" value={null} onCommit={onCommit} {...props} />
    </>,
  );
  await userEvent.keyboard("{Tab}{Tab}");
  expect(document.activeElement).toBe(screen.getByRole("textbox"));
  await userEvent.keyboard("{Escape}");
  return onCommit;
}

test.each<[string, Partial<ValueCellProps>, string, number | null]>([
  ["a number typed over the value", SPHERE, "7,8{Enter}", 7.8],
  ["either minus sign", SPHERE, "-2.5{Enter}", -2.5],
  ["up to the next step", SPHERE, "{ArrowUp}{Enter}", -1],
  ["down to the next step", SPHERE, "{ArrowDown}{Enter}", -1.25],
  ["ten steps from the typed number", SPHERE, "2{Shift>}{ArrowUp}{/Shift}{Enter}", 4.5],
  ["an axis past 180", { ...AXIS, value: 180 }, "{ArrowUp}{Enter}", 0],
  ["an axis under 0", { ...AXIS, value: 0 }, "{ArrowDown}{Enter}", 180],
  ["an empty cell from its minimum", { step: 0.01, min: 5 }, "{ArrowUp}{Enter}", 5.01],
  ["on leaving", SPHERE, "3{Tab}", 3],
  ["nothing after Escape", SPHERE, "3{Escape}", null],
  ["nothing when emptied", SPHERE, "{Enter}{Backspace}{Enter}", null],
  [
    "nothing for a value finer than its step, opened and left",
    { value: 5.237, step: 0.1 },
    "{Enter}{Tab}",
    null,
  ],
])("commits %s", async (_, props, keys, committed) => {
  const onCommit = await showCell(props);
  await userEvent.keyboard(keys);
  expect(onCommit.mock.calls).toEqual(committed === null ? [] : [[committed]]);
  expect(screen.queryByRole("textbox")).toBeNull();
});

test.each(["abc", "31"])("stays open on %s, and drops it when left", async (text) => {
  const onCommit = await showCell(SPHERE);
  await userEvent.keyboard(`{Enter}${text}{Enter}`);
  expect(screen.getByRole("alert").textContent).toBe("Valeur attendue entre −30 et 30");
  await userEvent.tab();
  expect(screen.queryByRole("textbox")).toBeNull();
  expect(onCommit).not.toHaveBeenCalled();
});

test("a check refuses in its own words, on Enter and on leaving, and lets the rest through", async () => {
  const check = vi.fn((value: number) => (value > 8.9 ? `K ${value} hors fabrication (de 6,7 à 8,9)` : null));
  const onCommit = await showCell({ value: 7.8, step: 0.05, min: 6.7, max: 8.9, check });
  await userEvent.keyboard("{Enter}20{Enter}");
  expect(screen.getByRole("alert").textContent).toBe("K 20 hors fabrication (de 6,7 à 8,9)");
  expect(screen.getByRole("textbox")).toHaveAttribute("aria-invalid", "true");
  await userEvent.keyboard("{Backspace}{Backspace}9{Tab}");
  expect(screen.queryByRole("textbox")).toBeNull();
  expect(onCommit).not.toHaveBeenCalled();
  await userEvent.keyboard("{Shift>}{Tab}{/Shift}8,5{Enter}");
  expect(onCommit.mock.calls).toEqual([[8.5]]);
});

test("an editor not typed in follows a value recomputed meanwhile, and puts nothing back", async () => {
  const onCommit = vi.fn();
  const cell = (value: number) => <ValueCell label="r0" value={value} step={0.05} onCommit={onCommit} />;
  const { rerender } = render(cell(7.8));
  await userEvent.click(screen.getByRole("button"));
  rerender(cell(7.7));
  expect(screen.getByRole("textbox")).toHaveValue("7,70");
  await userEvent.tab();
  expect(onCommit).not.toHaveBeenCalled();

  await userEvent.click(screen.getByRole("button"));
  await userEvent.keyboard("7,9");
  rerender(cell(7.6));
  expect(screen.getByRole("textbox")).toHaveValue("7,9");
  await userEvent.keyboard("{Enter}");
  expect(onCommit.mock.calls).toEqual([[7.9]]);
});
