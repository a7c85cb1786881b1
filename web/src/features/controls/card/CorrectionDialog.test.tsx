import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { expect, test, vi } from "vitest";
import { lensOf } from "@/domain/follow-up/test-support";
import { PARAM } from "@/domain/lens";
import type { Side } from "@/domain/side";
import { CorrectionDialog } from "./CorrectionDialog";

// A NERIO DS is made with a base curve of 6.9 to 8.9 mm.
const LENS = lensOf("rigid:nerio_ds", { baseCurve: 7.8, sphere: -3 });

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

/** Opens the dialog on the right eye's lens with a reason given, to type values into one of its fields. */
async function correcting(field: string, lens = LENS) {
  const onSave = await openDialog("OD", lens);
  await userEvent.type(screen.getByRole("textbox", { name: "Pourquoi ? (obligatoire)" }), "Lentille refaite");
  const input = screen.getByRole("textbox", { name: field });
  const save = screen.getByRole("button", { name: "Enregistrer la correction" });
  async function type(value: string) {
    await userEvent.clear(input);
    await userEvent.type(input, value);
  }
  return {
    /** Types a value that holds the correction back, with this reason as the button's title. */
    async held(value: string, reason: string) {
      await type(value);
      expect(save).toBeDisabled();
      expect(save).toHaveAttribute("title", reason);
    },
    /** Types a value that is taken, and saves the correction with it. */
    async saved(value: string, changes: Record<string, number>) {
      await type(value);
      expect(save).toBeEnabled();
      await userEvent.click(save);
      expect(onSave).toHaveBeenCalledWith(changes, "Lentille refaite");
    },
  };
}

test("a value the model is not made in stays on its field with the range, and the correction waits", async () => {
  const { held, saved } = await correcting("r0");
  await held("20", "r0 20 : entre 6,90 et 8,90");
  expect(screen.getByText("Entre 6,90 et 8,90")).toBeVisible();
  // A lens is written to the hundredth: a third decimal would be kept on it, and not ordered.
  await held("7,853", "r0 7,853 : 2 décimales au plus");
  await saved("8,9", { [PARAM.baseCurve]: 8.9 });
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
  const { held, saved } = await correcting("Axe cyl", toric);
  await held("12,5", "Axe cyl 12,5 : pas un nombre entier");
  expect(screen.getByText("Pas un nombre entier")).toBeVisible();
  await saved("15", { [PARAM.cylinderAxis]: 15 });
});

// A SOVRA S is made in 13,8, 14,3 and 14,8 mm: 14 was kept as the lens on the eye, which no order can make.
test("a soft lens's size between those its family is made in is refused with them, and the correction waits", async () => {
  const soft = lensOf("soft:sovra_s", { baseCurve: 8.4, sphere: -3, totalDiameter: 14.3 });
  const { held, saved } = await correcting("OT", soft);
  await held("14", "OT 14 hors fabrication (13,8, 14,3 ou 14,8)");
  expect(screen.getByRole("alert")).toHaveTextContent("OT 14 hors fabrication (13,8, 14,3 ou 14,8)");
  await saved("14,8", { [PARAM.totalDiameter]: 14.8 });
});

// The lens card and the free entry refuse such a lens as it is typed; the correction kept it as the lens on the eye.
test("a steep radius corrected flatter than the flat one is refused with the reason, and the correction waits", async () => {
  const toric = lensOf("rigid:nerio_vantor_ti", { baseCurve: 7.8, steepBaseCurve: 7.6, sphere: -3 });
  const { held, saved } = await correcting("r0s", toric);
  const crossed =
    "r0s (7,90) doit être inférieur ou égal à r0 (7,80) : le méridien serré est le plus cambré.";
  await held("7,9", crossed);
  expect(screen.getByRole("alert")).toHaveTextContent(crossed);
  await saved("7,8", { [PARAM.steepBaseCurve]: 7.8 });
});
