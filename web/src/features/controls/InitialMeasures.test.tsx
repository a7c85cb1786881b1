import { render, screen } from "@testing-library/react";
import { expect, test } from "vitest";
import { InitialMeasures } from "./InitialMeasures";

test.each([
  [{ sphere: -2 }, "−2,00"],
  [{ sphere: -2, cylinder: -0.75 }, "−2,00 (−0,75)"],
  [{ sphere: 1.5, cylinder: -0.75, axis: 90 }, "+1,50 (−0,75) 90°"],
  [{ cylinder: -1, axis: 10 }, "— (−1,00) 10°"],
  // Kept by the platform with a fraction: "92.6°" with a point, where the card and the letter write 93°.
  [{ sphere: -2, cylinder: -0.75, axis: 92.6 }, "−2,00 (−0,75) 93°"],
  [{}, "Non renseignée"],
])("the refraction %o is recalled as %s, nothing unknown written as 0", (eye, text) => {
  render(<InitialMeasures eye={eye} refractionTitle="Réfraction initiale" />);
  expect(screen.getByText(text)).toBeInTheDocument();
});
