import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { expect, test, vi } from "vitest";
import { type LensRecord, PARAM } from "@/domain/lens";
import type { Side } from "@/domain/side";
import { CorrectionDialog } from "./CorrectionDialog";

// A NERIO DS is made with a base curve of 6.9 to 8.9 mm.
const LENS: LensRecord = {
  type: "lens:type:rigid",
  model: "lens:rigid:nerio_ds",
  parameters: [
    { name: PARAM.baseCurve, value: 7.8 },
    { name: PARAM.sphere, value: -3 },
  ],
};

async function openDialog(side: Side, lens = LENS) {
  const onSave = vi.fn();
  render(
    <CorrectionDialog
      side={side}
      lens={lens}
      correction={undefined}
      optimised={false}
      onSave={onSave}
      onCancel={vi.fn()}
    />,
  );
  // The dialog takes the focus in the frame after it opens, as in the window, before it can be seen: a field
  // pressed before that frame loses the focus to the dialog, and what is typed next goes nowhere.
  await waitFor(() => expect(screen.getByRole("dialog")).toHaveFocus());
  return onSave;
}

test("a value the model is not made in stays on its field with the range, and the correction waits", async () => {
  const onSave = await openDialog("OD");
  await userEvent.type(screen.getByRole("textbox", { name: "Pourquoi ? (obligatoire)" }), "Lentille refaite");
  const save = screen.getByRole("button", { name: "Enregistrer la correction" });
  const baseCurve = screen.getByRole("textbox", { name: "r0" });

  await userEvent.clear(baseCurve);
  await userEvent.type(baseCurve, "20");
  expect(screen.getByText("Entre 6,90 et 8,90")).toBeVisible();
  expect(save).toBeDisabled();
  expect(save).toHaveAttribute("title", "r0 20 : entre 6,90 et 8,90");

  // A lens is written to the hundredth: a third decimal would be kept on it, and not ordered.
  await userEvent.clear(baseCurve);
  await userEvent.type(baseCurve, "7,853");
  expect(save).toBeDisabled();
  expect(save).toHaveAttribute("title", "r0 7,853 : 2 décimales au plus");

  await userEvent.clear(baseCurve);
  await userEvent.type(baseCurve, "8,9");
  expect(save).toBeEnabled();
  await userEvent.click(save);
  expect(onSave).toHaveBeenCalledWith({ [PARAM.baseCurve]: 8.9 }, "Lentille refaite");
});

test("a reason longer than the record keeps stays whole with its count, and the correction waits", async () => {
  const onSave = await openDialog("OG");
  const baseCurve = screen.getByRole("textbox", { name: "r0" });
  await userEvent.clear(baseCurve);
  await userEvent.type(baseCurve, "7,9");
  const reason = screen.getByRole("textbox", { name: "Pourquoi ? (obligatoire)" });
  const pasted = `Lentille d'essai K 7,70 posée en magasin ${"é".repeat(260)}`;
  await userEvent.click(reason);
  await userEvent.paste(pasted);

  expect(reason).toHaveValue(pasted);
  expect(screen.getByRole("alert")).toHaveTextContent("301 caractères : 300 au plus");
  const save = screen.getByRole("button", { name: "Enregistrer la correction" });
  expect(save).toBeDisabled();
  expect(save).toHaveAttribute("title", "Raison trop longue (301 caractères : 300 au plus)");

  await userEvent.type(reason, "{Backspace}");
  expect(save).toBeEnabled();
  await userEvent.click(save);
  expect(onSave).toHaveBeenCalledWith({ [PARAM.baseCurve]: 7.9 }, pasted.slice(0, -1));
});

test("an axis is corrected in whole degrees", async () => {
  const toric = {
    ...LENS,
    model: "lens:rigid:nerio_ds_te",
    parameters: [
      ...LENS.parameters,
      { name: PARAM.cylinder, value: -1 },
      { name: PARAM.cylinderAxis, value: 10 },
    ],
  };
  const onSave = await openDialog("OD", toric);
  await userEvent.type(screen.getByRole("textbox", { name: "Pourquoi ? (obligatoire)" }), "Lentille refaite");
  const save = screen.getByRole("button", { name: "Enregistrer la correction" });
  const axis = screen.getByRole("textbox", { name: "Axe cyl" });

  await userEvent.clear(axis);
  await userEvent.type(axis, "12,5");
  expect(screen.getByText("Pas un nombre entier")).toBeVisible();
  expect(save).toHaveAttribute("title", "Axe cyl 12,5 : pas un nombre entier");

  await userEvent.clear(axis);
  await userEvent.type(axis, "12");
  await userEvent.click(save);
  expect(onSave).toHaveBeenCalledWith({ [PARAM.cylinderAxis]: 12 }, "Lentille refaite");
});

// A SOVRA S is made in 13,8, 14,3 and 14,8 mm: 14 was kept as the lens on the eye, which no order can make.
test("a soft lens's size between those its family is made in is refused with them, and the correction waits", async () => {
  const soft: LensRecord = {
    type: "lens:type:soft",
    model: "lens:soft:sovra_s",
    parameters: [
      { name: PARAM.baseCurve, value: 8.4 },
      { name: PARAM.sphere, value: -3 },
      { name: PARAM.totalDiameter, value: 14.3 },
    ],
  };
  const onSave = await openDialog("OD", soft);
  await userEvent.type(screen.getByRole("textbox", { name: "Pourquoi ? (obligatoire)" }), "Lentille refaite");
  const save = screen.getByRole("button", { name: "Enregistrer la correction" });
  const diameter = screen.getByRole("textbox", { name: "OT" });

  await userEvent.clear(diameter);
  await userEvent.type(diameter, "14");
  expect(screen.getByRole("alert")).toHaveTextContent("OT 14 hors fabrication (13,8, 14,3 ou 14,8)");
  expect(save).toBeDisabled();
  expect(save).toHaveAttribute("title", "OT 14 hors fabrication (13,8, 14,3 ou 14,8)");

  await userEvent.type(diameter, ",8");
  expect(save).toBeEnabled();
  await userEvent.click(save);
  expect(onSave).toHaveBeenCalledWith({ [PARAM.totalDiameter]: 14.8 }, "Lentille refaite");
});
