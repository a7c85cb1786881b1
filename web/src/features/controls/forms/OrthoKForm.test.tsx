import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { expect, test } from "vitest";
import { examine, lensOf } from "@/domain/follow-up/test-support";
import { OrthoKForm } from "./OrthoKForm";
import { RigidFitForm } from "./RigidFitForm";

const VMX = lensOf("orthok:vmxm", { totalDiameter: 10.6, kParameter: 8, pParameter: 8.2, mParameter: 3 });
const none = () => {};

// Whole nights: as many as the dates allow since the first fitting, else two years of wear, the longest a
// night lens is kept before it is renewed.
test.each<[number | null, string, string | null]>([
  [null, "730", null],
  [null, "5000", "Entre 0 et 730 nuits (2 ans de port)"],
  [null, "7,5", "Pas un nombre entier"],
  [12, "12", null],
  [12, "13", "Entre 0 et 12 nuits depuis la pose"],
])("with %s nights since the fitting, %s nights worn gives the reason %s", async (allowed, typed, reason) => {
  render(
    <OrthoKForm exam={examine(VMX)} remember={none} toControl={none} adjust={none} nightsAllowed={allowed} />,
  );
  await userEvent.type(screen.getByLabelText("Nuits portées"), typed);
  await userEvent.tab();
  if (reason) expect(screen.getByText(reason)).toBeInTheDocument();
  else expect(screen.getByLabelText("Nuits portées")).not.toHaveAttribute("aria-invalid");
});

// The result reads the diameter as the controlled lens above it and the order sheet do, to the hundredth:
// a lens entered at 10,65 must not be proposed as 10,7. The controlled lens names it as the final lens under it
// and the eye's card do.
test.each([
  ["orthok:vmxm", OrthoKForm, "VMX contrôlée", "Résultat", "ØT"],
  ["rigid:nerio_ds", RigidFitForm, "Lentille contrôlée", "Proposition", "ØT proposé"],
])(
  "the %s form's result writes the diameter with its two decimals",
  (model, Form, controlled, result, label) => {
    for (const [diameter, text] of [
      [11, "11,00"],
      [10.65, "10,65"],
    ] as const) {
      const lens = lensOf(model, { totalDiameter: diameter, baseCurve: 7.8, kParameter: 8, mParameter: 3 });
      const { unmount } = render(
        <Form exam={examine(lens)} remember={none} toControl={none} adjust={none} nightsAllowed={null} />,
      );
      const shown = (name: string, term: string) =>
        within(screen.getByRole("group", { name })).getByText(term).nextElementSibling?.textContent;
      expect(shown(controlled, "OT")).toBe(text);
      expect(shown(result, label)).toMatch(new RegExp(`^${text}( mm)?$`));
      unmount();
    }
  },
);
