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
  // A year typed short, 0202 for 2022: no lens was fitted then.
  ["a first fitting in the year 202", "0202-03-05", "La date de pose ne peut pas être avant 1900."],
  ["a first fitting on the first day of 1900", "1900-01-01", null],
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

/** The dialog that edits the title, the day and the motif of a control. */
function editControl() {
  const onAnswer = vi.fn();
  const identity = { autoName: () => "Contrôle 1", name: "", day: dayOf(today) };
  render(
    <VisitDialog
      request={{ title: "Titre, date et motif du contrôle", confirmLabel: "Enregistrer", identity }}
      wearer={{ lastName: "Martin", firstName: "Léo" }}
      onAnswer={onAnswer}
    />,
  );
  return onAnswer;
}

test.each([
  ["1021-03-05", "La date du contrôle ne peut pas être avant 1900."],
  [dayOf(addDays(today, 1)), "La date du contrôle ne peut pas être après aujourd'hui."],
  [dayOf(subDays(today, 1)), null],
])("a control dated %s is refused with its reason, next to the field and on the button", (day, reason) => {
  const onAnswer = editControl();
  fireEvent.change(screen.getByLabelText("Date du contrôle"), { target: { value: day } });
  const save = screen.getByRole<HTMLButtonElement>("button", { name: /^Enregistrer/ });
  expect([save.disabled, save.title]).toEqual([reason !== null, reason ?? ""]);
  if (reason) expect(screen.getByText(reason)).toBeInTheDocument();
  fireEvent.click(save);
  expect(onAnswer).toHaveBeenCalledTimes(reason === null ? 1 : 0);
});

test("a first fitting refused for its date gives the control no wear duration", () => {
  // Fitted in the year 202 and controlled today: not 1824 years of wear, but no duration until a real day.
  const identity = { autoName: () => "Contrôle 1", name: "", day: dayOf(today) };
  render(
    <VisitDialog
      request={{ title: "Contrôle / Optimisation", confirmLabel: "Créer le contrôle", fitting: {}, identity }}
      wearer={{ lastName: "Martin", firstName: "Léo" }}
      onAnswer={() => {}}
    />,
  );
  const fitting = screen.getByLabelText("Lentilles portées depuis le");
  fireEvent.change(fitting, { target: { value: dayOf(subDays(today, 400)) } });
  expect(screen.getByText(/^1 an/)).toBeInTheDocument();
  fireEvent.change(fitting, { target: { value: "0202-03-05" } });
  expect(screen.queryByText(/ans? .*de port|de port$/)).toBeNull();
  expect(
    screen.getByText("La durée de port s'affichera une fois la date de première pose indiquée."),
  ).toBeInTheDocument();
});

test.each([
  ["", null],
  ["0202-03-05", "La date de pose ne peut pas être avant 1900."],
])("the first fitting date of a family, emptied or changed to %j, is saved or refused", (typed, reason) => {
  const onAnswer = vi.fn();
  render(
    <VisitDialog
      request={{
        title: "Première pose des lentilles",
        confirmLabel: "Enregistrer",
        withMotif: false,
        fitting: { initial: "2024-03-01", clearable: true },
      }}
      wearer={{ lastName: "Martin", firstName: "Léo" }}
      onAnswer={onAnswer}
    />,
  );
  fireEvent.change(screen.getByLabelText("Lentilles portées depuis le"), { target: { value: typed } });
  const save = screen.getByRole<HTMLButtonElement>("button", { name: "Enregistrer" });
  expect([save.disabled, save.title]).toEqual([reason !== null, reason ?? ""]);
  fireEvent.click(save);
  expect(onAnswer.mock.calls.map(([answer]) => answer.fittedOn)).toEqual(reason === null ? [""] : []);
});

// The title is kept in the wearer card at 60 characters at most, the motif at 120: "é" counts as one.
test.each([
  ["a title of 61 characters", "Titre", "é".repeat(61), "Titre trop long (61 caractères : 60 au plus)"],
  ["a motif of 121 characters", "Motif", "é".repeat(121), "Motif trop long (121 caractères : 120 au plus)"],
  ["a title of 60 characters, spaces around", "Titre", ` ${"é".repeat(60)} `, null],
  ["a motif of 120 characters", "Motif", "é".repeat(120), null],
])("%s stays whole, with its count next to the field, and the dialog waits", (_, label, typed, reason) => {
  const onAnswer = editControl();
  const field = screen.getByRole("textbox", { name: label });
  fireEvent.change(field, { target: { value: typed } });
  expect(field).toHaveValue(typed);
  const save = screen.getByRole<HTMLButtonElement>("button", { name: /^Enregistrer/ });
  expect([save.disabled, save.title]).toEqual([reason !== null, reason ?? ""]);
  if (reason) expect(screen.getByRole("alert")).toHaveTextContent(/^\d+ caractères : \d+ au plus$/);
  fireEvent.click(save);
  expect(onAnswer.mock.calls.map(([answer]) => answer[label === "Titre" ? "name" : "motif"])).toEqual(
    reason === null ? [typed.trim()] : [],
  );
});

// Born on 12 March 2015, with the time of day that a platform's birth date may carry.
const child = { lastName: "Martin", firstName: "Léo", birthDate: "2015-03-12T00:00:00" };

test.each([
  [
    "Lentilles portées depuis le",
    "2015-03-11",
    "La date de pose ne peut pas être avant la naissance du porteur (12/03/2015).",
  ],
  ["Lentilles portées depuis le", "2015-03-12", null],
  [
    "Date du contrôle",
    "2014-12-31",
    "La date du contrôle ne peut pas être avant la naissance du porteur (12/03/2015).",
  ],
  ["Date du contrôle", "2016-01-04", null],
])("%s %s, against a wearer born on 12/03/2015, is refused or taken", (label, day, reason) => {
  const onAnswer = vi.fn();
  const identity = { autoName: () => "Contrôle 1", name: "", day: "2016-01-04" };
  render(
    <VisitDialog
      request={{ title: "Contrôle / Optimisation", confirmLabel: "Créer le contrôle", fitting: {}, identity }}
      wearer={child}
      onAnswer={onAnswer}
    />,
  );
  fireEvent.change(screen.getByLabelText("Lentilles portées depuis le"), { target: { value: "2015-09-01" } });
  fireEvent.change(screen.getByLabelText(label), { target: { value: day } });
  const create = screen.getByRole<HTMLButtonElement>("button", { name: /^Créer le contrôle/ });
  expect([create.disabled, create.title]).toEqual([reason !== null, reason ?? ""]);
  if (reason) expect(screen.getByText(reason)).toBeInTheDocument();
  fireEvent.click(create);
  expect(onAnswer).toHaveBeenCalledTimes(reason === null ? 1 : 0);
});

test("a birth date still to come, a mistake of the record, keeps no control from being dated", () => {
  const onAnswer = vi.fn();
  const identity = { autoName: () => "Contrôle 1", name: "", day: dayOf(today) };
  render(
    <VisitDialog
      request={{ title: "Titre, date et motif du contrôle", confirmLabel: "Enregistrer", identity }}
      wearer={{ ...child, birthDate: dayOf(addDays(today, 3)) }}
      onAnswer={onAnswer}
    />,
  );
  expect(screen.getByLabelText("Date du contrôle")).toHaveAttribute("min", "1900-01-01");
  fireEvent.click(screen.getByRole("button", { name: /^Enregistrer/ }));
  expect(onAnswer).toHaveBeenCalledTimes(1);
});
