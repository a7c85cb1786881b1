import { fireEvent, render, screen } from "@testing-library/react";
import { expect, test, vi } from "vitest";
import { NameField } from "./NameField";

// A pasted name of 61 characters was cut to 60 without a word; "é" counts as one.
test.each([
  ["Enter", "é".repeat(61), []],
  ["blur", "é".repeat(61), []],
  ["Enter", ` ${"é".repeat(60)} `, [` ${"é".repeat(60)} `]],
  ["Escape", "é".repeat(61), [null]],
])("a name ended by %s, %j, gives %j", (how, typed, answers) => {
  const onEnd = vi.fn();
  render(<NameField initial="Dossier 1" onEnd={onEnd} />);
  const field = screen.getByRole("textbox", { name: "Nom du dossier" });
  fireEvent.change(field, { target: { value: typed } });
  if (how === "blur") fireEvent.blur(field);
  else fireEvent.keyDown(field, { key: how });
  expect(field).toHaveValue(typed);
  expect(onEnd.mock.calls.map(([name]) => name)).toEqual(answers);
  expect(screen.queryByRole("alert")?.textContent ?? null).toBe(
    [...typed.trim()].length > 60 ? "61 caractères : 60 au plus" : null,
  );
});
