import { render, screen } from "@testing-library/react";
import { expect, test } from "vitest";
import { InitialMeasures } from "./InitialMeasures";

test.each([
  [{ sphere: -2 }, "−2,00"],
  [{ sphere: -2, cylinder: -0.75 }, "−2,00 (−0,75)"],
  [{ sphere: 1.5, cylinder: -0.75, axis: 90 }, "+1,50 (−0,75) 90°"],
  [{ cylinder: -1, axis: 10 }, "— (−1,00) 10°"],
  [{}, "Non renseignée"],
])("the refraction %o is recalled as %s, nothing unknown written as 0", (eye, text) => {
  render(<InitialMeasures eye={eye} refractionTitle="Réfraction initiale" />);
  expect(screen.getByText(text)).toBeInTheDocument();
});
