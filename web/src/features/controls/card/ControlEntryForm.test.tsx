import { fireEvent, render, screen } from "@testing-library/react";
import { expect, test } from "vitest";
import type { ControlEntry } from "@/domain/follow-up";
import { ControlEntryForm } from "./ControlEntryForm";

const steep: ControlEntry = {
  overRef: { sphere: 0, cyl: 0, axis: 0, add: 0 },
  slitLamp: { fluoCenter: "steep", fluoCenterValue: 0.05 },
};

test.each([
  ["5", "Entre 0,00 et 1,00", undefined],
  ["-0,2", "Entre 0,00 et 1,00", undefined],
  ["0,3", null, 0.3],
])("a central fluorescein steep by %s mm: refused with %s, else noted", (typed, reason, noted) => {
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
  expect(depth.getAttribute("aria-invalid") === "true").toBe(reason !== null);
  if (reason) expect(screen.getByText(reason)).toBeInTheDocument();
  expect(kept.at(-1)?.slitLamp.fluoCenterValue).toBe(noted);
});
