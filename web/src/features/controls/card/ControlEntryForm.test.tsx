import { fireEvent, render, screen } from "@testing-library/react";
import { expect, test } from "vitest";
import type { ControlEntry } from "@/domain/follow-up";
import { ControlEntryForm } from "./ControlEntryForm";

const steep: ControlEntry = {
  overRef: { sphere: 0, cyl: 0, axis: 0, add: 0 },
  slitLamp: { fluoCenter: "steep", fluoCenterValue: 0.05 },
};

/** The form of one eye on the steep entry, and the entries it hands on. */
function renderForm(side: "OD" | "OG") {
  const kept: ControlEntry[] = [];
  render(
    <ControlEntryForm
      side={side}
      eye={{}}
      sourceLabel="Dossier 1"
      entry={steep}
      onChange={(entry) => kept.push(entry)}
    />,
  );
  return kept;
}

test.each([
  ["5", "Entre 0,00 et 1,00", undefined],
  ["-0,2", "Entre 0,00 et 1,00", undefined],
  ["0,3", null, 0.3],
])("a central fluorescein steep by %s mm: refused with %s, else noted", (typed, reason, noted) => {
  const kept = renderForm("OD");
  const depth = screen.getByLabelText("valeur (mm)");
  fireEvent.change(depth, { target: { value: typed } });
  expect(depth.getAttribute("aria-invalid") === "true").toBe(reason !== null);
  if (reason) expect(screen.getByText(reason)).toBeInTheDocument();
  expect(kept.at(-1)?.slitLamp.fluoCenterValue).toBe(noted);
});

test("a control comment longer than 400 characters stays in the field and is not noted", () => {
  const kept = renderForm("OG");
  const comment = screen.getByLabelText("Commentaire du contrôle OG");
  fireEvent.change(comment, { target: { value: "é".repeat(401) } });
  expect(screen.getByText("401 caractères : 400 au plus")).toBeInTheDocument();
  expect(kept).toEqual([]);
  fireEvent.change(comment, { target: { value: "é".repeat(400) } });
  expect(kept.at(-1)?.slitLamp.comment).toBe("é".repeat(400));
});

test("the initial measures recall the refraction and the six keratometry tiles of the file", () => {
  const eye = {
    sphere: -2,
    cylinder: -0.75,
    axis: 90,
    kFlat: 7.8,
    kSteep: 7.6,
    keratometryAxis: 10,
    eccentricity: 0.5,
    hvid: 11.8,
    pupilDiameter: 4,
  };
  render(<ControlEntryForm side="OD" eye={eye} sourceLabel="Dossier 1" entry={steep} onChange={() => {}} />);
  expect(screen.getByText("Réfraction et kératométrie initiales · Dossier 1")).toBeInTheDocument();
  expect(screen.getByText("−2,00 (−0,75) 90°")).toBeInTheDocument();
  const tiles = [...document.querySelectorAll("dl > div")].map((tile) => tile.textContent);
  expect(tiles).toEqual(["KF7,80", "KS7,60", "Axe10°", "e F0,50", "e S—", "DIV11,8"]);
});
