import { render, screen } from "@testing-library/react";
import { expect, test } from "vitest";
import { DEFAULT_ADJUSTMENTS, type SimulationSpec, simulation_spec } from "@/domain/fluorescein";
import { OptimisationSheet } from "./OptimisationSheet";
import type { Fit } from "./useFit";

// A VMXM made at its flattest K, 6.70 mm: steepened by 0.10 mm it would be 6.60.
const lens = { kParameter: 6.7, mParameter: 3, pParameter: 6.8, totalDiameter: 10.6 };
const spec = simulation_spec(
  Object.entries(lens).map(([key, value]) => ({ name: `lens:param:${key}`, value })),
  "lens:orthok:vmxm",
) as SimulationSpec;

const sheet = (central: number) => {
  const fit = { adjustments: { ...DEFAULT_ADJUSTMENTS, central }, setAdjustments() {}, setOptimised() {} };
  return (
    <OptimisationSheet
      lens={spec}
      fit={fit as unknown as Fit}
      open
      onOpenChange={() => {}}
      onHeight={() => {}}
    />
  );
};

test("new ortho-K parameters that the model is not made in are said not to be ordered", () => {
  const { rerender } = render(sheet(0));
  expect(screen.queryByRole("alert")).toBeNull();
  rerender(sheet(0.1));
  expect(screen.getByRole("alert")).toHaveTextContent(
    "Paramètres hors fabrication, à ne pas commander : K 6,6 hors fabrication (de 6,7 à 8,9)",
  );
});
