import type { Locator, Page } from "@playwright/test";
import { WINDOW_SIZES } from "./support/app-window";
import { answer, controlWindow, startControl, startDecentredControl } from "./support/controls";
import { editValue, eyeCard, valueCell } from "./support/eye-card";
import { expect, test } from "./support/fixtures";
import { press, typeIntoEmptied } from "./support/gestures";
import { RIGID_WEARER, SOFT_WEARER } from "./support/practice";
import { confirmFirstControl, signInAndOpen, timeLine } from "./support/wearer";

const field = (within: Locator, label: string) => within.getByLabel(label, { exact: true });
const summaryOf = (page: Page) => page.getByRole("region", { name: "Contrôle OD" });

const readValue = async (card: Locator, label: string) =>
  Number(
    (await valueCell(card, label).innerText())
      .replace("−", "-")
      .replace(",", ".")
      .match(/-?[\d.]+$/),
  );

const expectValue = (card: Locator, label: string, value: number) =>
  expect.poll(() => readValue(card, label)).toBeCloseTo(value);

test("a decentred ortho-K topography fills the form; the lens is optimised, retouched and put back", async ({
  app,
  sandbox,
}) => {
  const control = await startDecentredControl(app, sandbox);
  const { page } = app;
  const card = eyeCard(page, "OD");
  await expect(control.getByText("Décentré · axe 270°")).toBeVisible();
  await expect(field(control, "Décentrement")).toHaveValue("270");
  await app.screenshot("orthok");
  const finish = control.getByRole("button", { name: /^(Terminer le contrôle|Appliquer)/ });
  // The lenses were first put on 7 days ago: 7 nights at most.
  for (const [typed, reason] of [
    ["-2", "Entre 0 et 7 nuits depuis la pose"],
    ["2,5", "Pas un nombre entier"],
    ["5000", "Entre 0 et 7 nuits depuis la pose"],
  ]) {
    await field(control, "Nuits portées").fill(typed);
    await expect(control.getByText(reason, { exact: true })).toBeVisible();
    await expect(finish).toBeDisabled();
    await expect(finish).toHaveAttribute("title", `Nuits portées ${typed} : ${reason.toLowerCase()}`);
  }
  await app.screenshot("orthok-refused", WINDOW_SIZES, field(control, "Nuits portées"));
  await field(control, "Nuits portées").fill("7");
  await expect(finish).toBeEnabled();
  // Emptied, the axis is 0 but shows nothing, so that what is typed next is the axis.
  const axis = field(control, "axe kérato");
  for (const typed of ["90", "400"]) await typeIntoEmptied(axis, typed);
  await expect(control.getByText("Entre 0 et 180 °", { exact: true })).toBeVisible();
  await expect(finish).toBeDisabled();
  await axis.fill("175");
  await answer(control, "Vision de loin", "Oui");
  await field(control, "Zone centrale").selectOption("Correcte");
  await app.screenshot("orthok-form");

  await control.getByRole("tab", { name: "OG" }).click();
  await expect(control.getByText("Topographie de contrôle à importer")).toBeVisible();
  await press(control, "Reprendre le questionnaire de l'OD");
  await expect(field(control, "Nuits portées")).toHaveValue("7");
  await app.screenshot("orthok-missing");

  await page.keyboard.press("Escape");
  await expect(summaryOf(page)).toContainText(
    "Centrage du traitement et anneau rouge (lu sur la différentielle)",
  );
  const [K, P] = [await readValue(card, "K"), await readValue(card, "P")];
  // Both eyes have their answers: the control is no longer one to resume.
  await press(page, "Contrôler la lentille");
  await control.getByRole("tab", { name: "OG" }).click();
  await press(control, "Appliquer à l'OD");
  // Applied, the window stays on the eye it shows, and has nothing left to apply.
  await expect(control.getByRole("tab", { name: "OG", selected: true })).toBeVisible();
  await control.getByRole("tab", { name: "OD" }).click();
  await expect(control.getByRole("region", { name: "Lentille finale OD" })).toContainText(
    "appliquée à ce suivi",
  );
  // Its toast lies over nothing of the window that the fitter may press or must read, the recalled measures
  // included, and nor do those of the steps before, still there when the steps come quickly: those that find
  // no place clear beside the others wait their turn.
  for (const [width, height] of WINDOW_SIZES) {
    await page.setViewportSize({ width, height });
    expect(await app.coveredByToasts()).toEqual([]);
  }
  await expect(app.toasts).toContainText("Lentille OD optimiséeLe suivi devient une optimisation");
  for (const [width, height] of WINDOW_SIZES) {
    await page.setViewportSize({ width, height });
    expect(await app.coveredByToasts()).toEqual([]);
  }
  await app.screenshot("orthok-applied");
  await press(control, "Terminer le contrôle");
  await expectValue(card, "P", P + 0.05);
  await expectValue(card, "K", K);

  await editValue(card, "M", "5");
  await expect(card).toContainText("Lentille optimisée : VMX, retouchée à la main");
  await card.getByText("Analyse du traitement").scrollIntoViewIfNeeded();
  await app.screenshot("orthok-card");
  await summaryOf(page).scrollIntoViewIfNeeded();
  await app.screenshot("orthok-summary");

  // Opened again, what was applied is not offered again; a new proposal starts from the controlled lens.
  await press(page, "Contrôler la lentille");
  await expect(field(control, "Nuits portées")).toHaveValue("7");
  await expect(control.getByRole("button", { name: /^Appliquer/ })).toHaveCount(0);
  await answer(control, "ØT", "Trop grand");
  await press(control, "Appliquer à l'OD");
  await expect(page.getByText("Les retouches à la main sont gardées.")).toBeVisible();
  await press(control, "Terminer le contrôle");
  await expect(summaryOf(page).getByText("ØT", { exact: true })).toBeVisible();
  await expectValue(card, "P", P + 0.05);
  await expectValue(card, "M", 5);

  await press(card, "Revenir à la lentille d'avant");
  await expectValue(card, "P", P);
  await expect(summaryOf(page)).toContainText("Aucune optimisation appliquée.");
});

test("a rigid lens gets a new fit and power together, then a correction with its reason", async ({ app }) => {
  await signInAndOpen(app, RIGID_WEARER);
  const { page } = app;
  const card = eyeCard(page, "OD");
  const [r0, sphere] = [await readValue(card, "r0"), await readValue(card, "Sph")];

  await page.getByRole("button", { name: "Contrôler la lentille" }).first().click();
  const create = page.getByRole("button", { name: "Créer le contrôle" });
  await expect(create).toBeDisabled();
  await expect(create).toHaveAttribute("title", "Indiquez la date de première pose des lentilles.");
  await confirmFirstControl(page);
  const control = controlWindow(page);
  await expect(control.getByRole("region", { name: "Lentille finale OD" })).toContainText("inchangée");
  // Typed into, the window scrolls under the toast of the new control, which keeps off its pictures' captions.
  await field(control, "sphère").fill("-0,75");
  await expect(app.toasts).toContainText("Contrôle / optimisation créé");
  for (const [width, height] of WINDOW_SIZES) {
    await page.setViewportSize({ width, height });
    expect(await app.coveredByToasts()).toEqual([]);
  }
  await field(control, "sphère").fill("");
  await field(control, "Centre").selectOption("Serrée");
  await field(control, "Valeur (mm)").fill("0,1");
  await app.screenshot("rigid-fit");
  // A lens that its model is not made in is said so, and not applied.
  await field(control, "sphère").fill("-30");
  const apply = control.getByRole("button", { name: "Appliquer à l'OD" });
  await expect(apply).toBeDisabled();
  await expect(apply).toHaveAttribute("title", /^OD : Sph −3\d,\d\d : hors fabrication : minimum −\d+$/);
  await expect(control.getByText("Lentille proposée hors fabrication, non appliquée")).toBeVisible();
  await app.screenshot("rigid-unmade");
  await field(control, "sphère").fill("-31");
  await expect(control.getByText("Entre −30,00 et +30,00", { exact: true })).toBeVisible();
  await field(control, "sphère").fill("-1");
  await field(control, "Catégorie").selectOption("Unifocale torique externe");
  await field(control, "angle (°)").fill("20");
  await field(control, "Commentaire du contrôle OD").fill("Bulle centrale");
  await app.screenshot("rigid-power");
  await press(control, "Appliquer à l'OD");
  await press(control, "Terminer le contrôle");
  // A base curve flatter by 0.10 mm gives back half a dioptre through the tears.
  await expectValue(card, "r0", r0 + 0.1);
  await expectValue(card, "Sph", sphere - 1 + 0.5);
  await expect(summaryOf(page)).toContainText(/Sphère−1,00.*Serrée \(0,10 mm\).*Bulle centrale/);

  await press(card, "Ce n'est pas la lentille portée ? Corriger");
  const correction = page.getByRole("dialog", { name: "Corriger la lentille contrôlée, œil droit" });
  const save = correction.getByRole("button", { name: "Enregistrer la correction" });
  await correction.getByRole("radio", { name: "Lentille refaite" }).click();
  await expect(save).toHaveAttribute("title", "Aucune valeur modifiée");
  await field(correction, "r0").fill("7,5");
  await expect(correction).toContainText("L'optimisation de l'œil droit est retirée");
  await app.screenshot("correction");
  await save.click();
  await expect(card).toContainText("Lentille contrôlée corrigée : Lentille refaite");
  await expectValue(card, "r0", 7.5);
  await expectValue(card, "Sph", sphere);
});

test("a control reopened and answered back to nothing puts back the lens it controlled", async ({ app }) => {
  await signInAndOpen(app, RIGID_WEARER);
  const { page } = app;
  const card = eyeCard(page, "OD");
  const r0 = await readValue(card, "r0");

  const control = await startControl(page);
  await field(control, "Centre").selectOption("Serrée");
  await field(control, "Valeur (mm)").fill("0,1");
  await press(control, "Appliquer à l'OD");
  await press(control, "Terminer le contrôle");
  await expectValue(card, "r0", r0 + 0.1);

  await press(page, "Reprendre le contrôle");
  await field(control, "Centre").selectOption("Non renseignée");
  await expect(control.getByRole("region", { name: "Lentille finale OD" })).toContainText("inchangée");
  await press(control, "Terminer le contrôle");
  await expect(page.getByText("Lentille OD d'avant remise")).toBeVisible();
  await expectValue(card, "r0", r0);
  await expect(summaryOf(page)).toContainText("Rien n'est encore saisi pour cet œil.");
  await expect(page.getByRole("button", { name: "Reprendre le contrôle" }).first()).toBeVisible();
});

test("a refraction known by its sphere alone is recalled so, and a comment over its length holds the control back", async ({
  app,
  sandbox,
}) => {
  const sphereAlone = { values: { cylinder: null, refractionAxis: null } };
  await sandbox.patchState({ eyes: { "eye-f2-right": sphereAlone, "eye-f2-1-right": sphereAlone } });
  await signInAndOpen(app, RIGID_WEARER);
  const control = await startControl(app.page);
  const recall = control.getByRole("heading", { name: "Réfraction initiale" }).locator("xpath=..");
  await expect(recall.locator("p")).toHaveText(/^[−+]\d+,\d\d · Addition aucune$/);
  const comment = control.getByRole("textbox", { name: /^Commentaire du contrôle OD/ });
  await comment.fill("é".repeat(401));
  await comment.blur();
  await expect(control.getByText("401 caractères : 400 au plus", { exact: true })).toBeVisible();
  const finish = control.getByRole("button", { name: "Terminer le contrôle" });
  await expect(finish).toBeDisabled();
  await expect(finish).toHaveAttribute("title", "Commentaire du contrôle OD (401 caractères : 400 au plus)");
  await app.screenshot("control-comment-too-long", WINDOW_SIZES, comment);
  await control.getByRole("heading", { name: "Réfraction initiale" }).scrollIntoViewIfNeeded();
  await app.screenshot("control-sphere-alone");
});

test("a soft lens takes up a residual cylinder, and what was typed outlives the program", async ({ app }) => {
  await signInAndOpen(app, SOFT_WEARER);
  const cylinder = await readValue(eyeCard(app.page, "OD"), "Cyl");
  const axis = await readValue(eyeCard(app.page, "OD"), "Axe cyl");
  const control = await startControl(app.page);
  await field(control, "Cylindre").fill("-0,5");
  await control.getByRole("textbox", { name: "Axe" }).fill(String(axis));
  await answer(control, "De halos", "Oui");
  await app.screenshot("soft");

  await app.restart();
  await signInAndOpen(app, SOFT_WEARER);
  await expect(summaryOf(app.page)).toContainText("Plainte : halosOui");
  await press(app.page, "Reprendre le contrôle");
  await press(controlWindow(app.page), "Appliquer à l'OD");
  await press(controlWindow(app.page), "Terminer le contrôle");
  await expectValue(eyeCard(app.page, "OD"), "Cyl", cylinder - 0.5);
  await expectValue(eyeCard(app.page, "OD"), "Axe cyl", axis);
});

test("a progressive lens asks what each complaint calls for, and its renewal has a plain entry form", async ({
  app,
}) => {
  await signInAndOpen(app, { lastName: "Prévost", firstName: "Hélène" });
  const { page } = app;
  const addition = await readValue(eyeCard(page, "OD"), "Add");
  const control = await startControl(page);
  await answer(control, "De sa vision de près", "Oui");
  await answer(control, "Translation", "Bonne");
  await field(control, "Réfraction VP").fill("0,5");
  await expect(field(control, "add")).toHaveValue("+0,50");
  await app.screenshot("progressive");
  // Beyond the lens's own addition, the total would go below 0: both fields say so, and nothing applies.
  const below = (-(addition + 0.25)).toFixed(2).replace(".", ",");
  await field(control, "Réfraction VP").fill(below);
  const finish = control.getByRole("button", { name: /^(Terminer le contrôle|Appliquer)/ });
  await expect(finish).toBeDisabled();
  await expect(finish).toHaveAttribute(
    "title",
    /^Réfraction VP [-−]\d,\d\d : entre .* \(addition totale de 0 à 4/,
  );
  await app.screenshot("progressive-addition-refused", WINDOW_SIZES, field(control, "Réfraction VP"));
  await field(control, "Réfraction VP").fill("0,5");
  await press(control, "Appliquer à l'OD");
  await press(control, "Terminer le contrôle");
  await expectValue(eyeCard(page, "OD"), "Add", addition + 0.5);

  await timeLine(page)
    .getByRole("button", { name: /Dossier 1/ })
    .first()
    .click({ button: "right" });
  await page.getByRole("menuitem", { name: /^Renouvellement/ }).click();
  await field(summaryOf(page), "Fluo centre").selectOption("Plate");
  await expect(field(summaryOf(page), "valeur (mm)")).toHaveValue("0,05");
  await summaryOf(page).getByText("Réfraction et kératométrie initiales").click();
  await expect(
    page.getByRole("region", { name: "Contrôle OG" }).getByText("Réfraction lunettes"),
  ).toBeVisible();
  await app.screenshot("renewal", [[1320, 860]]);
});
