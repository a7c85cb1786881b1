import { fireEvent, render, screen } from "@testing-library/react";
import { expect, test } from "vitest";
import type { ControlEntry } from "@/domain/follow-up";
import { ControlEntryForm } from "./ControlEntryForm";

const steep: ControlEntry = {
  overRef: { sphere: 0, cyl: 0, axis: 0, add: 0 },
  slitLamp: { fluoCenter: "steep", fluoCenterValue: 0.05 },
};

test.each([
  ["5", "Entre 0,00 et 1,00"],
  ["-0,2", "Entre 0,00 et 1,00"],
])(
  "a central fluorescein steep by %s mm is refused with its reason and kept out of the control",
  (typed, reason) => {
    const kept: ControlEntry[] = [];
    render(
      <ControlEntryForm
        side="OD"
        eye={{}}
        sourceLabel="Dossier 1"
        entry={steep}
        onChange={(entry) => kept.push(entry)}
      />,
    );
    const depth = screen.getByLabelText("valeur (mm)");
    fireEvent.change(depth, { target: { value: typed } });
    expect(depth).toHaveAttribute("aria-invalid", "true");
    expect(screen.getByText(reason)).toBeInTheDocument();
    expect(kept.map(({ slitLamp }) => slitLamp.fluoCenterValue)).not.toContain(5);
    expect(kept.every(({ slitLamp }) => (slitLamp.fluoCenterValue ?? 0) <= 1)).toBe(true);
  },
);

test("a central fluorescein steep by 0,30 mm is noted", () => {
  const kept: ControlEntry[] = [];
  render(
    <ControlEntryForm
      side="OD"
      eye={{}}
      sourceLabel="Dossier 1"
      entry={steep}
      onChange={(entry) => kept.push(entry)}
    />,
  );
  fireEvent.change(screen.getByLabelText("valeur (mm)"), { target: { value: "0,3" } });
  expect(kept.at(-1)?.slitLamp.fluoCenterValue).toBe(0.3);
});
