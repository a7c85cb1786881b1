import { render, screen } from "@testing-library/react";
import { expect, test } from "vitest";
import { DEFAULT_ADJUSTMENTS, type SimulationSpec } from "@/domain/fluorescein";
import { specOf } from "@/domain/fluorescein/test-lenses";
import { OptimisationSheet } from "./OptimisationSheet";
import type { Fit } from "./useFit";

// A VMXM made at its flattest K, 6.70 mm: steepened by 0.10 mm it would be 6.60.
const vmxm = specOf("vmxm", {
  kParameter: 6.7,
  mParameter: 3,
  pParameter: 6.8,
  totalDiameter: 10.6,
});

const sheet = (lens: SimulationSpec, central = 0) => {
  const fit = { adjustments: { ...DEFAULT_ADJUSTMENTS, central }, setAdjustments() {}, setOptimised() {} };
  return (
    <OptimisationSheet
      lens={lens}
      fit={fit as unknown as Fit}
      open
      onOpenChange={() => {}}
      onHeight={() => {}}
    />
  );
};

test("new ortho-K parameters that the model is not made in are said not to be ordered", () => {
  const { rerender } = render(sheet(vmxm));
  expect(screen.queryByRole("alert")).toBeNull();
  rerender(sheet(vmxm, 0.1));
  expect(screen.getByRole("alert")).toHaveTextContent(
    "Paramètres hors fabrication, à ne pas commander : K 6,6 hors fabrication (de 6,7 à 8,9)",
  );
});

// A file keeps the radius its lens was saved with. The Solance AS and the NERIO AS are made from 6.90 to
// 8.90 mm, the NERIO Vantor TI as well, the TORVEK up to 8.40 mm.
test.each([
  ["solance_prog_as", { baseCurve: 9.8, totalDiameter: 9.8 }, "r0 9,8 hors fabrication (de 6,9 à 8,9)"],
  [
    "nerio_as_ti",
    { baseCurve: 6.6, steepBaseCurve: 6.5, totalDiameter: 9.6 },
    "r0 6,6 hors fabrication (de 6,9 à 8,9) · r'0 6,5 hors fabrication (de 6,9 à 8,9)",
  ],
  [
    "nerio_vantor_ti",
    { baseCurve: 7.8, steepBaseCurve: 6.6, totalDiameter: 10.2 },
    "r'0 6,6 hors fabrication (de 6,9 à 8,9)",
  ],
  ["torvek", { baseCurve: 8.8, totalDiameter: 9.6 }, "r0 8,8 hors fabrication (de 6,8 à 8,4)"],
])("a %s lens of a base curve its model is not made in is said not to be ordered", (model, lens, unmade) => {
  render(sheet(specOf(model, lens)));
  expect(screen.getByRole("alert").textContent).toBe(
    `Paramètres hors fabrication, à ne pas commander : ${unmade}`,
  );
});

test("a rigid lens its model is made in has its complements proposed without a word", () => {
  render(sheet(specOf("nerio_vantor_ti", { baseCurve: 7.8, steepBaseCurve: 7.6, totalDiameter: 10.2 })));
  expect(screen.getByText("À commander").nextElementSibling).toHaveTextContent("dég 0° +10 µmdég 90° −10 µm");
  expect(screen.queryByRole("alert")).toBeNull();
});
