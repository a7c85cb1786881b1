import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { expect, test } from "vitest";
import { type OverRefraction, typedNumbers } from "@/domain/follow-up";
import { examine, lensOf } from "@/domain/follow-up/test-support";
import { EYE } from "@/domain/lens/test-support";
import { OrthoKForm } from "./OrthoKForm";
import { PowerForm } from "./PowerForm";
import { SolanceForm } from "./SolanceForm";

const SPHERE = lensOf("rigid:nerio_ds", { baseCurve: 7.8, sphere: -3 });
const none = () => {};

// A spherical lens under −1.75 × 180 needs that cylinder on its front, which it cannot carry.
test.each<[Partial<OverRefraction>, string, boolean]>([
  [{}, "La lentille contrôlée convient : rien à changer.", false],
  [
    { cyl: -1.75, axis: 180 },
    "Aucun changement calculé : la lentille contrôlée n'est pas validée pour autant, suivez les messages ci-dessus.",
    true,
  ],
])("with %o the block of changes reads %s", (overRef, said, warned) => {
  const exam = examine(SPHERE, { overRef, settings: { keratoAxis: 175 } });
  render(<PowerForm exam={exam} remember={none} toControl={none} adjust={none} nightsAllowed={null} />);
  expect(screen.getByText(said)).toBeInTheDocument();
  expect(screen.queryAllByText(/Cylindre −1,75 proposé/)).toHaveLength(warned ? 1 : 0);
});

// Lens +2.00: what the over-refraction adds keeps the total addition within the 0 to 4 the lens is made in, at
// the power step and at the near vision of the Solance step, which both order it.
test.each([
  ["-4", "Entre −2,00 et +2,00 (addition totale de 0 à 4, lentille +2,00)"],
  ["2,25", "Entre −2,00 et +2,00 (addition totale de 0 à 4, lentille +2,00)"],
  ["-2", null],
])(
  "an over-refraction addition of %s on a lens of addition +2,00 is refused at its fields, or taken",
  (typed, reason) => {
    const lens = lensOf("rigid:solance_prog_ds", { baseCurve: 7.8, sphere: -3, addition: 2 });
    const exam = examine(lens, {
      overRef: { add: Number(typed.replace(",", ".")) },
      answers: { solance: { answers: { vp: true, translation: "good" } } },
    });
    const props = { exam, remember: none, toControl: none, adjust: none, nightsAllowed: null };
    render(
      <>
        <PowerForm {...props} />
        <SolanceForm {...props} />
      </>,
    );
    expect(screen.queryAllByText(reason ?? /addition totale/)).toHaveLength(reason ? 2 : 0);
    const add = exam.entry.overRef.add;
    expect(typedNumbers(exam, null).find(({ label }) => label === "add")).toMatchObject({
      value: add,
      min: -2,
      max: 2,
    });
  },
);

// An instrument gives the keratometry axis with its decimals: the form starts from it as measured, which held
// back the whole control ("axe kérato 37,4 : pas un nombre entier"). A typed axis is in whole degrees.
test.each([
  ["power step", PowerForm, SPHERE],
  ["ortho-K form", OrthoKForm, lensOf("orthok:vmxm", { totalDiameter: 10.6, kParameter: 8, mParameter: 3 })],
])("the %s takes the measured keratometry axis of 37,4° and refuses one typed so", async (_, Form, lens) => {
  const exam = examine(lens, { eye: { ...EYE, keratoAxis: 37.4 } });
  render(<Form exam={exam} remember={none} toControl={none} adjust={none} nightsAllowed={null} />);
  const axis = screen.getByLabelText("axe kérato");
  expect(axis).toHaveValue("37,4");
  expect(axis).not.toHaveAttribute("aria-invalid");
  await userEvent.clear(axis);
  await userEvent.type(axis, "12,5");
  expect(axis).toHaveAttribute("aria-invalid", "true");
  expect(screen.getByText("Pas un nombre entier")).toBeInTheDocument();
});
