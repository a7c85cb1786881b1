import { join } from "node:path";
import { answer, importControlTopography, startControl } from "./support/controls";
import { editValue, eyeCard, eyeColumn, valueCell } from "./support/eye-card";
import { expect, test } from "./support/fixtures";
import { fill, press, pressExactly } from "./support/gestures";
import { chooseFamily, importExams, onPlatform, watchFolder } from "./support/intake";
import { orderSheet } from "./support/orders";
import { OPTICIAN, signInByForm } from "./support/practice";
import { chooseInMenu, wearerShown } from "./support/wearer";

const WEARER = { lastName: "Moreau", firstName: "Anaïs", birthDate: "1991-06-12" };
const CORNEA = { format: "tms5", kFlat: 7.85, kSteep: 7.62, axis: 10, eccentricity: 0.48 };
const MATERIAL = "Contamac Optimum (Dk100) · Bleu";

test("an ortho-K lens made for myopia control keeps it, and its material, through the day's edits", async ({
  app,
  sandbox,
}) => {
  test.slow();
  const exports = join(app.home, "Exports");
  const page = await app.start();
  await signInByForm(page, OPTICIAN);
  for (const side of ["OD", "OG"] as const) await sandbox.writeExam(exports, { ...WEARER, ...CORNEA, side });
  await app.goTo("Sources");
  await watchFolder(app, exports);
  await importExams(app, WEARER.lastName);
  await fill(page, { "Sph OD": "-2,25", "Cyl OD": "-0,75", "Axe OD": "170", "Sph OG": "-1,75" });
  await pressExactly(page, "Créer et calculer");
  await chooseFamily(page, "Ortho-K");
  await expect(eyeColumn(page, "OD").getByLabel("Contrôle de la myopie")).toBeChecked();
  await pressExactly(page, "Créer sur Orvane");
  await wearerShown(page, WEARER);

  const card = eyeCard(page, "OD");
  const lens = card.getByRole("region", { name: "Lentille" });
  await expect(valueCell(lens, "Ctrl myopie")).toHaveText("1");
  // A refraction retouched on the card recomputes the lens with the control it was made with.
  await editValue(card, "Sphère", "-2,5");
  await expect(card).toContainText("calcul local · mesures du");
  await expect(valueCell(lens, "M")).toHaveText("2,75");
  await expect(valueCell(lens, "Ctrl myopie")).toHaveText("1");
  await lens.getByLabel("Matériau et teinte").selectOption({ label: MATERIAL });
  await expect(app.toasts).toContainText("Contamac Optimum (Dk100) Bleu pour l'œil droit");
  await app.screenshot("desk-day-card", undefined, lens);

  // The window opens on that lens, and saved again leaves its control and its material as they were.
  await press(card, "Modifier le calcul");
  const right = eyeColumn(page, "OD");
  await expect(right.getByLabel("Contrôle de la myopie")).toBeChecked();
  await expect(right.getByLabel("Sphère OD")).toHaveValue("−2,50");
  await app.screenshot("desk-day-calculation");
  await page.getByRole("dialog").getByRole("button", { name: "Enregistrer", exact: true }).click();
  await expect(app.toasts).toContainText("Calcul local mis à jour");
  await expect(lens.getByLabel("Matériau et teinte").locator("option:checked")).toHaveText(MATERIAL);
  await expect(valueCell(lens, "Ctrl myopie")).toHaveText("1");

  const copies = await app.answerShell("write_clipboard");
  await press(page, "Commander");
  await expect(orderSheet(page).getByRole("region", { name: "OD" })).toContainText(
    "Contamac Optimum (Dk100) Bleu",
  );
  await press(orderSheet(page), "Copier");
  await expect
    .poll(async () => (await copies()).map(({ text }) => String(text).split("\n")[1]))
    .toEqual([expect.stringMatching(/^OD · VODO · Contamac Optimum \(Dk100\) Bleu · K 7,80 · .* M 2,75 /)]);
  await page.keyboard.press("Escape");

  await chooseInMenu(page, "Envoyer", "Sur Orvane");
  await pressExactly(page, "Créer sur Orvane");
  await expect(app.toasts).toContainText("Calcul créé sur Orvane");
  const { eyes, lenses } = await onPlatform(sandbox, WEARER.firstName);
  expect(eyes[0]).toMatchObject({ sphere: -2.5, cylinder: -0.75, refractionAxis: 170, kParameter: 7.85 });
  expect(lenses[0]).toMatchObject({
    material: "orthok_material:contamac_opt_100",
    parameters: expect.arrayContaining([
      { name: "lens:param:favor_myopia_control", value: 1 },
      { name: "lens:param:mParameter", value: 2.75 },
    ]),
  });

  // The control's proposal starts from that lens.
  await sandbox.writeExam(exports, { ...WEARER, ...CORNEA, side: "OD", moulding: 2, lensDrop: 0.6 });
  const control = await startControl(page);
  await importControlTopography(page, control);
  await answer(control, "Vision de loin", "Oui");
  await control.getByLabel("Zone centrale", { exact: true }).selectOption("Correcte");
  await expect(control).toContainText("Ctrl myopie 1");
  await app.screenshot("desk-day-control");
  await press(control, "Appliquer à l'OD");
  await press(control, "Terminer le contrôle");
  await expect(card).toContainText("Lentille optimisée");
  await expect(card).toContainText("Contamac Optimum (Dk100) Bleu");
});
