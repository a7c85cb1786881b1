import { fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { expect, test } from "vitest";
import { FieldError, TextInput } from "./Field";
import { FieldProblems, useFieldProblems } from "./field-problems";
import { useLimitedText } from "./limited-text";

function Form({ kept }: { kept: string[] }) {
  const { problems, report } = useFieldProblems();
  const [saved, setSaved] = useState("abc");
  return (
    <FieldProblems report={report}>
      <Line
        text={saved}
        onChange={(text) => {
          kept.push(text);
          setSaved(text);
        }}
      />
      <button type="button" disabled={problems.length > 0} title={problems.join(" · ")}>
        Imprimer
      </button>
      <button type="button" onClick={() => setSaved("xyz")}>
        Reprendre
      </button>
      <output>{saved}</output>
    </FieldProblems>
  );
}

function Line({ text, onChange }: { text: string; onChange(text: string): void }) {
  const { field, problem } = useLimitedText("Ligne", text, 5, onChange);
  return (
    <>
      <TextInput aria-label="Ligne" {...field} />
      <FieldError>{problem}</FieldError>
    </>
  );
}

test("a text over its limit stays whole with its count, holds the form back, and is handed on once it fits", () => {
  const kept: string[] = [];
  render(<Form kept={kept} />);
  const line = screen.getByLabelText("Ligne");

  fireEvent.change(line, { target: { value: "abc😀ef" } });
  expect(line).toHaveValue("abc😀ef");
  expect(line).toHaveAttribute("aria-invalid", "true");
  expect(screen.getByRole("alert")).toHaveTextContent("6 caractères : 5 au plus");
  // The form says which of its fields holds it back.
  expect(screen.getByRole("button", { name: "Imprimer" })).toBeDisabled();
  expect(screen.getByRole("button", { name: "Imprimer" })).toHaveAttribute(
    "title",
    "Ligne (6 caractères : 5 au plus)",
  );
  expect(kept).toEqual([]);

  fireEvent.change(line, { target: { value: "abc😀e" } });
  expect(kept).toEqual(["abc😀e"]);
  expect(screen.queryByRole("alert")).toBeNull();
  expect(screen.getByRole("button", { name: "Imprimer" })).toBeEnabled();

  // A value set from elsewhere replaces a text still too long.
  fireEvent.change(line, { target: { value: "abcdefgh" } });
  fireEvent.click(screen.getByRole("button", { name: "Reprendre" }));
  expect(line).toHaveValue("xyz");
  expect(screen.queryByRole("alert")).toBeNull();
});
