import { fireEvent, render, screen } from "@testing-library/react";
import { expect, test, vi } from "vitest";
import { type Diameter, newVevuderRecord, orderFromTrial } from "@/domain/scleral";
import { OrderCard } from "./OrderCard";

// A thickness of 99999 µm, or a relief 20 mm wide on a 16 mm lens, went onto the order sheet.
test.each([
  ["Épaisseur centrale (µm)", "99999", "Entre 100 et 1000"],
  ["Épaisseur centrale (µm)", "20", "Entre 100 et 1000"],
  ["Largeur (mm)", "20", "Entre 0,0 et 8,0"],
  ["Distance du centre (mm)", "8,5", "Entre 0,0 et 8,0"],
  // Sags, thicknesses and axes go onto the order line as typed: "flèche 4512.5 µm" is no sag that is made.
  ["Flèche (µm)", "4512,5", "Pas un nombre entier"],
  ["Double flèche (µm)", "150,5", "Pas un nombre entier"],
  ["Épaisseur centrale (µm)", "300,5", "Pas un nombre entier"],
  ["Axe", "12,5", "Pas un nombre entier"],
  ["Profondeur (µm)", "312,5", "Pas un nombre entier"],
  ["Axe (°)", "12,5", "Pas un nombre entier"],
  // Millimetres go with one decimal, powers with two: "1,25" would be ordered as "1,3".
  ["Largeur (mm)", "3,25", "Une décimale au plus"],
  ["Distance du centre (mm)", "5,75", "Une décimale au plus"],
  ["Zone VP (mm)", "1,25", "Une décimale au plus"],
  ["Sphère", "1,125", "2 décimales au plus"],
  // Powers are made in quarters of a dioptre, the near zone in halves of a millimetre.
  ["Sphère", "1,1", "Par pas de 0,25"],
  ["Cylindre (torique avant)", "−1,6", "Par pas de 0,25"],
  ["Addition", "1,9", "Par pas de 0,25"],
  ["Zone VP (mm)", "1,8", "Par pas de 0,5"],
  ["Cylindre (torique avant)", "−1,125", "2 décimales au plus"],
])("the order's %s of %s is refused and kept off the order", (name, typed, reason) => {
  const eye = newVevuderRecord().eyes.OD;
  const zurudIvuri = { depth: 300, width: 3, axis: 0, decentration: 6 };
  const order = { ...orderFromTrial(eye.trial), diameter: 16 as const, zurudIvuri, addition: 2 };
  const onChange = vi.fn();
  render(<OrderCard side="OD" eye={{ ...eye, order }} onChange={onChange} proposed={order} />);
  const field = screen.getByLabelText(name);
  fireEvent.change(field, { target: { value: typed } });
  fireEvent.blur(field);
  expect(field).toHaveAttribute("aria-invalid", "true");
  expect(field.parentElement).toHaveTextContent(reason);
  expect(onChange).not.toHaveBeenCalled();
});

test("an order kept with a diameter the lens is not made in shows it, and says so", () => {
  const eye = newVevuderRecord().eyes.OD;
  const order = { ...orderFromTrial(eye.trial), diameter: 15 as Diameter, sag: 4500 };
  render(<OrderCard side="OD" eye={{ ...eye, order }} onChange={vi.fn()} proposed={order} />);
  const diameter = screen.getByLabelText<HTMLSelectElement>("Ø (mm)");
  expect(diameter.selectedOptions[0]).toHaveTextContent("15,0 (hors gamme)");
  expect(diameter).toHaveAttribute("aria-invalid", "true");
  expect(screen.getByText("Ø 15,0 mm hors gamme (14,8, 15,4, 16,0 et 17,0 mm).")).toBeVisible();
});

// Marked as ordered, the order could still be changed: the sheet then said "Commandée le …" of a lens never
// sent, and the next control took the changed one as the lens on the eye.
test("an order marked as placed stands as it was sent until the mark is taken back", () => {
  const eye = newVevuderRecord().eyes.OD;
  const order = { ...orderFromTrial(eye.trial), sag: 4500 };
  const onChange = vi.fn();
  render(<OrderCard side="OD" eye={{ ...eye, order }} onChange={onChange} proposed={order} placed />);
  expect(screen.getByLabelText("Sphère")).toBeDisabled();
  expect(screen.getByLabelText("Matériau")).toBeDisabled();
  expect(screen.getByRole("checkbox", { name: "Traitement mouillant" })).toBeDisabled();
  for (const name of ["Repartir de la lentille proposée", "Effacer"]) {
    const button = screen.getByRole("button", { name });
    expect(button).toBeDisabled();
    fireEvent.click(button);
  }
  expect(onChange).not.toHaveBeenCalled();
  expect(screen.getByText(/^Commande passée : « Annuler » dans le bon de commande/)).toBeVisible();
});
