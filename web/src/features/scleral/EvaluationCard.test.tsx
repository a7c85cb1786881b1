import { fireEvent, render, screen } from "@testing-library/react";
import { expect, test, vi } from "vitest";
import { newVevuderRecord } from "@/domain/scleral";
import { MeasuresCard, TrialCard } from "./ChooseCards";
import { EvaluationCard } from "./EvaluationCard";

// They are written as typed ("Clairance centrale 330.5 µm", "12.5° vers la droite", "estimée : 4500.5 µm"): whole µm and degrees.
test.each([
  ["Clairance centrale (µm)", "330,5"],
  ["Rotation des repères (°)", "12,5"],
  ["Axe", "92,5"],
  ["Flèche OCT (µm)", "4200,5"],
])("the %s of %s is refused and kept off the advice", (name, typed) => {
  const blank = newVevuderRecord().eyes.OD;
  const eye = { ...blank, trial: { ...blank.trial, sag: 4500 } };
  const onChange = vi.fn();
  render(
    <>
      <MeasuresCard side="OD" eye={eye} onChange={onChange} points={null} />
      <EvaluationCard side="OD" eye={eye} onChange={onChange} />
    </>,
  );
  const field = screen.getByLabelText(name);
  fireEvent.change(field, { target: { value: typed } });
  fireEvent.blur(field);
  expect(field).toHaveAttribute("aria-invalid", "true");
  expect(field.parentElement).toHaveTextContent("Pas un nombre entier");
  expect(onChange).not.toHaveBeenCalled();
});

test.each([
  ["Acuité", 60],
  ["Observations", 400],
])("a text of the evaluation (%s) longer than %i characters is kept off the record", (name, limit) => {
  const eye = newVevuderRecord().eyes.OD;
  const onChange = vi.fn();
  render(<EvaluationCard side="OD" eye={eye} onChange={onChange} />);
  const field = screen.getByLabelText(name);
  fireEvent.change(field, { target: { value: "a".repeat(limit + 1) } });
  expect(screen.getByText(`${limit + 1} caractères : ${limit} au plus`)).toBeInTheDocument();
  expect(onChange).not.toHaveBeenCalled();
  fireEvent.change(field, { target: { value: "a".repeat(limit) } });
  expect(onChange).toHaveBeenCalledTimes(1);
});

test("a trial lens's reference longer than 40 characters is kept off the record", () => {
  const eye = newVevuderRecord().eyes.OD;
  const onChange = vi.fn();
  render(<TrialCard side="OD" eye={eye} onChange={onChange} points={null} />);
  fireEvent.change(screen.getByLabelText("Référence"), { target: { value: "Z".repeat(41) } });
  expect(screen.getByText("41 caractères : 40 au plus")).toBeInTheDocument();
  expect(onChange).not.toHaveBeenCalled();
});
