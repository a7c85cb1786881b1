import { fireEvent, render, screen } from "@testing-library/react";
import { addDays, subDays } from "date-fns";
import { expect, test, vi } from "vitest";
import { dayOf } from "@/domain/dates";
import { VisitDialog } from "./VisitDialog";

vi.mock("@/features/import", () => ({
  useImportState: () => ({ patients: [], previews: { stateOf: () => ({}) }, importable: new Set() }),
  ExamPicker: () => null,
}));

const today = new Date();

test.each([
  ["no first fitting", "", "Indiquez la date de première pose des lentilles."],
  [
    "a first fitting tomorrow",
    dayOf(addDays(today, 1)),
    "La date de pose ne peut pas être après aujourd'hui.",
  ],
  ["a first fitting a week ago", dayOf(subDays(today, 7)), null],
])("a control with %s says why it cannot be created yet", (_, fittedOn, reason) => {
  const onAnswer = vi.fn();
  render(
    <VisitDialog
      request={{ title: "Contrôle / Optimisation", confirmLabel: "Créer le contrôle", fitting: {} }}
      wearer={{ lastName: "Martin", firstName: "Léo" }}
      onAnswer={onAnswer}
    />,
  );
  fireEvent.change(screen.getByLabelText("Lentilles portées depuis le"), { target: { value: fittedOn } });
  const create = screen.getByRole<HTMLButtonElement>("button", { name: /^Créer le contrôle/ });
  expect([create.disabled, create.title]).toEqual([reason !== null, reason ?? ""]);
  fireEvent.click(create);
  expect(onAnswer).toHaveBeenCalledTimes(reason === null ? 1 : 0);
});
