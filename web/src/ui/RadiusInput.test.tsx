import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { expect, test } from "vitest";
import { KeratoUnitSwitch, RadiusInput } from "./RadiusInput";

function Form() {
  const [radius, setRadius] = useState<number | null>(8);
  return (
    <>
      <KeratoUnitSwitch />
      <RadiusInput aria-label="Kf" value={radius} onChange={setRadius} />
      <output>{JSON.stringify(radius)}</output>
    </>
  );
}

test("a radius typed in dioptres is stored in millimetres and keeps showing as typed", async () => {
  render(<Form />);
  const field = screen.getByLabelText("Kf");
  expect(screen.getByText("42,19 D")).toBeInTheDocument();

  await userEvent.click(screen.getByRole("radio", { name: "D" }));
  expect(localStorage.getItem("kerato-unit")).toBe("D");
  expect(field).toHaveValue("42,19");

  await userEvent.clear(field);
  expect(screen.getByRole("status")).toHaveTextContent("null");
  await userEvent.type(field, "42,25{Enter}");
  expect(screen.getByRole("status")).toHaveTextContent("7.99");
  expect(field).toHaveValue("42,25");

  await userEvent.click(screen.getByRole("radio", { name: "mm" }));
  expect(field).toHaveValue("7,99");
});

// Typed −7,8, a Kf went blank with no reason, and the calculation said it was not filled in.
test.each([
  ["mm", "-7,8", "−7,80", "Entre 5,00 et 11,00 mm"],
  ["mm", "0", "0,00", "Entre 5,00 et 11,00 mm"],
  ["D", "-42", "−42,00", "Entre 30,68 et 67,50 D"],
])(
  "in %s, a radius of %s is no radius: it stays as typed, with its range",
  async (unit, typed, shown, reason) => {
    localStorage.setItem("kerato-unit", unit);
    render(<Form />);
    const field = screen.getByLabelText("Kf");
    await userEvent.clear(field);
    await userEvent.type(field, `${typed}{Enter}`);
    expect(screen.getByRole("status")).toHaveTextContent("null");
    expect(field).toHaveValue(shown);
    expect(field).toHaveAttribute("aria-invalid", "true");
    expect(field.parentElement).toHaveTextContent(reason);
    localStorage.removeItem("kerato-unit");
  },
);
