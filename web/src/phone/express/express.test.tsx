import { fireEvent, render, screen, within } from "@testing-library/react";
import { expect, test, vi } from "vitest";
import { NavigationContext, type PhoneNavigation } from "../navigation";
import { ExpressScreen } from "./ExpressScreen";

function openExpress() {
  const navigation = { push: vi.fn(), pop: vi.fn(), openPatient: vi.fn(), signOut: vi.fn() };
  render(
    <NavigationContext.Provider value={navigation as unknown as PhoneNavigation}>
      <ExpressScreen />
    </NavigationContext.Provider>,
  );
}

const result = () => screen.getByRole("region", { name: "Résultat" });

test.each([
  ["Kf", "25", "Kf 25 : entre 6,50 et 9,00 mm", "7,7", "7,70"],
  ["Ks", "7,9", "Ks 7,9 : entre 6,50 et 7,80 mm", "7,7", "7,70"],
  ["Sphère", "moins deux", "Sphère moins deux : pas un nombre", "-2", "−2,00"],
])("a typed %s of %s stays as typed, and no lens stands for it", (label, typed, refusal, mended, shown) => {
  openExpress();
  expect(within(result()).getByRole("button", { name: "Voir l'image fluo" })).toBeInTheDocument();
  const field = screen.getByRole("textbox", { name: new RegExp(`^${label} `) });
  fireEvent.change(field, { target: { value: typed } });
  fireEvent.blur(field);
  expect(field).toHaveValue(typed);
  expect(field).toHaveAttribute("aria-invalid", "true");
  expect(within(result()).getByRole("alert")).toHaveTextContent(refusal);
  expect(within(result()).queryByRole("button")).toBeNull();

  fireEvent.change(field, { target: { value: mended } });
  fireEvent.blur(field);
  expect(field).toHaveValue(shown);
  expect(within(result()).getByRole("button", { name: "Voir l'image fluo" })).toBeInTheDocument();
});

test("an eccentricity of 1 is a parabola, on which no ortho-K lens is computed: the field and its range are named", () => {
  openExpress();
  const field = screen.getByRole("textbox", { name: /^Excentricité/ });
  fireEvent.change(field, { target: { value: "1" } });
  fireEvent.blur(field);
  expect(within(result()).getByRole("alert")).toHaveTextContent(
    "Excentricité 1,00 : hors de ce que le calcul de ce modèle accepte (Excentricité de 0,00 à 0,99).",
  );
  // A rigid lens is computed on it.
  fireEvent.click(screen.getByRole("button", { name: "Rigide" }));
  expect(within(result()).getByRole("button", { name: "Voir l'image fluo" })).toBeInTheDocument();
});
