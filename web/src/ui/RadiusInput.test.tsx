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
