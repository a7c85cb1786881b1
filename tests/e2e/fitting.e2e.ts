import type { Locator } from "@playwright/test";
import { WINDOW_SIZES } from "./support/app-window";
import { editValue, eyeCard, eyeColumn, valueCell } from "./support/eye-card";
import { expect, test } from "./support/fixtures";
import { press } from "./support/gestures";
import {
  ORTHO_K_CHILD,
  RIGID_WEARER,
  SOFT_WEARER,
  UNFITTED_WEARER,
  WEARER_WITHOUT_FILE,
} from "./support/practice";
import { chooseInMenu, signInAndOpen } from "./support/wearer";

const CORNEA = { "Kf (mm)": "7,75", "Ks (mm)": "7,64", "Axe K": "5", "e plat": "0,5", DIV: "11,8" };

const pixels = (canvas: Locator) => canvas.evaluate((element: HTMLCanvasElement) => element.toDataURL());

const numberIn = async (element: Locator) => Number(await element.textContent());

test("the card shows the map and the lens on it, and opens the simulator, where the lens is dragged", async ({
  app,
}) => {
  await signInAndOpen(app, ORTHO_K_CHILD);
  const { page } = app;
  const [right, left] = [eyeCard(page, "OD"), eyeCard(page, "OG")];
  const fluo = right.getByRole("img", { name: "Image fluo simulée" });
  await expect(fluo).toBeVisible();
  await app.screenshot("eye-cards");

  await right.getByRole("button", { name: "Agrandir : VMX M" }).click();
  const visual = page.getByRole("dialog", { name: "VMX M" });
  await expect(visual.getByRole("img", { name: "VMX M" })).toBeVisible();
  await app.screenshot("model-visual");
  await page.keyboard.press("Escape");
  await expect(visual).toBeHidden();

  const onTopography = await pixels(fluo);
  await right.getByRole("radio", { name: "Kératométrie" }).click();
  await expect.poll(() => pixels(fluo)).not.toBe(onTopography);
  await right.getByRole("radio", { name: "Élévation" }).click();
  await expect(left.getByText(/^Sphère de réf\. 7,\d\d mm/)).toBeVisible();
  await left.getByText(/^Sphère de réf/).evaluate((hint) => hint.scrollIntoView({ block: "center" }));
  await app.screenshot("eye-pictures");

  await right.getByRole("button", { name: "Ouvrir le simulateur" }).click();
  const simulator = page.getByRole("dialog");
  await expect(simulator).toContainText("celle que vous avez ouverte");
  const stage = simulator.locator("canvas").first();
  await stage.hover();
  const centred = await pixels(stage);
  await page.mouse.down();
  const box = await stage.boundingBox();
  await page.mouse.move((box?.x ?? 0) + (box?.width ?? 0) * 0.55, (box?.y ?? 0) + (box?.height ?? 0) * 0.55, {
    steps: 4,
  });
  await page.mouse.up();
  await expect.poll(() => pixels(stage)).not.toBe(centred);
  await app.screenshot("simulator");
  // The open file is a follow-up of the moulded cornea: its lenses are proposed on the first one.
  const untreated = simulator.getByText(/^Lentilles proposées sur la cornée d'avant l'ortho-K/);
  await expect(untreated).toBeVisible();
  await app.screenshot("simulator-cornea", WINDOW_SIZES, untreated);

  await page.keyboard.press("Escape");
  await expect(simulator).toBeHidden();
  await expect(fluo).toBeVisible();
});

/** How much wider the chosen choice's text is than the room its select gives it: above 0, it is cut. */
const cutBy = (select: Locator) =>
  select.evaluate((element: HTMLSelectElement) => {
    const style = getComputedStyle(element);
    const context = document.createElement("canvas").getContext("2d") as CanvasRenderingContext2D;
    context.font = `${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
    const room =
      element.clientWidth - Number.parseFloat(style.paddingLeft) - Number.parseFloat(style.paddingRight);
    return context.measureText(element.selectedOptions[0].text).width - room;
  });

test("the lens's design and its material with the tint read in full on the card, in either window", async ({
  app,
}) => {
  await signInAndOpen(app, ORTHO_K_CHILD);
  const card = eyeCard(app.page, "OD");
  // A local calculation lets the design and the material be changed: both are selects.
  await editValue(card, "Sphère", "-2");
  await expect(card).toContainText("calcul local · mesures du");
  const design = card.getByLabel("Design");
  const material = card.getByLabel("Matériau et teinte");
  const before = await material.locator("option:checked").textContent();
  expect(before).toMatch(/^Boston|^Contamac/);
  await design.selectOption({ label: "VMX Duruzuzodo Torique" });
  await expect(app.toasts).toContainText("VMX Duruzuzodo Torique pour l'œil droit");
  // The new design is made in the material and tint of the lens before: they stay.
  await expect(material.locator("option:checked")).toHaveText(before ?? "");
  await material.selectOption({ label: "Boston XO (Dk100) · Violet" });
  await expect(material.locator("option:checked")).toHaveText("Boston XO (Dk100) · Violet");
  for (const [width, height] of WINDOW_SIZES) {
    await app.page.setViewportSize({ width, height });
    for (const select of [design, material]) {
      expect(
        await cutBy(select),
        `${await select.getAttribute("aria-label")} at ${width}`,
      ).toBeLessThanOrEqual(0);
    }
  }
  await app.screenshot(
    "eye-card-design-material",
    WINDOW_SIZES,
    card.getByRole("region", { name: "Lentille" }),
  );
});

test("values typed from cell to cell recompute the lens in a local calculation", async ({ app, sandbox }) => {
  await signInAndOpen(app, RIGID_WEARER);
  const { page } = app;
  const card = eyeCard(page, "OD");
  await editValue(card, "Sphère", "-2");
  await expect(card).toContainText("calcul local · mesures du");
  const power = await numberIn(valueCell(card, "Sph"));

  await valueCell(card, "Sphère").click();
  for (const [text, key] of [
    ["-3", "Tab"],
    ["-0,5", "Tab"],
    ["15", "Enter"],
  ]) {
    await page.keyboard.type(text);
    await page.keyboard.press(key);
  }
  await expect(card.getByRole("region", { name: "Réfraction" })).toContainText("−3,00(−0,50)15°");
  await expect.poll(() => numberIn(valueCell(card, "Sph"))).toBe(power - 1);
  await expect(valueCell(card, "Axe").first()).toBeFocused();

  await editValue(card, "Ks", "8,5");
  await expect(app.toasts).toContainText("Ks : 8,5 non enregistré");
  await card.getByRole("radio", { name: "D", exact: true }).click();
  await editValue(card, "Ks", "44,25");
  await expect(valueCell(card, "Ks")).toHaveText("44,25");
  await card.getByRole("radio", { name: "mm" }).click();
  await expect(valueCell(card, "Ks")).toHaveText("7,63");

  await editValue(card, "r0", "8,1");
  await expect(card.getByTitle("Saisi à la main").first()).toHaveText("r08,1");
  await card.getByText(/^Autres paramètres/).click();
  await app.screenshot("eye-edited");

  await valueCell(card, "r0").click();
  await page.keyboard.press("Escape");
  await card.getByLabel("Design").selectOption({ label: "NERIO DS" });
  await expect(app.toasts).toContainText("NERIO DS pour l'œil droit");
  expect(await sandbox.requests("PUT", "/eyes/*")).toEqual([]);
});

test("a value still in its cell when the window is closed is in the local calculation at the next start", async ({
  app,
}) => {
  await signInAndOpen(app, RIGID_WEARER);
  const card = eyeCard(app.page, "OD");
  await valueCell(card, "Sphère").click();
  await app.page.keyboard.type("-2,75");
  expect(await app.close()).toBe(0);

  await signInAndOpen(app, RIGID_WEARER);
  const again = eyeCard(app.page, "OD");
  await expect(again).toContainText("calcul local · mesures du");
  await expect(valueCell(again, "Sphère")).toHaveText("−2,75");
});

test("a calculation follows the measures as they are typed, is saved, and opens again", async ({ app }) => {
  await signInAndOpen(app, UNFITTED_WEARER);
  const { page } = app;
  const card = eyeCard(page, "OD");
  await app.screenshot("eye-unfitted");
  await card.getByRole("button", { name: "Calcul lentille" }).click();

  const [right, left] = [eyeColumn(page, "OD"), eyeColumn(page, "OG")];
  for (const column of [right, left]) {
    for (const [label, text] of Object.entries(CORNEA)) await column.getByLabel(label).fill(text);
  }
  await right.getByRole("radio", { name: "Ortho-K" }).click();
  await expect(left.getByRole("region", { name: "Lentille calculée" })).toContainText("VMX");
  await left.getByRole("radio", { name: "Rigide" }).click();
  await right.getByLabel("Kf (mm)").fill("7,5");
  await expect(right).toContainText("Ks (7,64) doit être inférieur ou égal à Kf (7,50)");
  await right.getByLabel("Kf (mm)").fill("7,8");
  await right.getByLabel("e plat").fill("0,25");
  await expect(right).toContainText("une excentricité est inférieure à la norme");
  await app.screenshot("calculation");
  const computed = await right.getByRole("definition").allTextContents();

  await page.getByLabel("Créer le dossier sur Orvane").uncheck();
  await page.getByRole("button", { name: "Créer le calcul local" }).click();
  await expect(app.toasts).toContainText("Calcul local créé");
  await expect(card.getByRole("region", { name: "Lentille" }).getByRole("definition")).toHaveText(computed);

  await card.getByRole("button", { name: "Lentille portée ?" }).click();
  await expect(card.getByRole("button", { name: "Portée", exact: true })).toBeVisible();
  await card.getByRole("button", { name: "Modifier le calcul" }).click();
  await expect(right.getByLabel("Kf (mm)")).toHaveValue("7,80");
  await expect(left.getByRole("radio", { name: "Rigide" })).toBeChecked();
});

test("a calculation saves nothing while a value is refused, a K is beyond the model or an eye is blocked", async ({
  app,
}) => {
  await signInAndOpen(app, UNFITTED_WEARER);
  const { page } = app;
  await eyeCard(page, "OD").getByRole("button", { name: "Calcul lentille" }).click();
  const right = eyeColumn(page, "OD");
  for (const [label, text] of Object.entries(CORNEA)) await right.getByLabel(label).fill(text);
  await right.getByRole("radio", { name: "Ortho-K" }).click();
  await page.getByLabel("Créer le dossier sur Orvane").uncheck();
  const save = page.getByRole("button", { name: "Créer le calcul local" });
  await expect(save).toBeEnabled();

  await right.getByLabel("e plat").fill("-0,3");
  await expect(save).toBeDisabled();
  await expect(save).toHaveAttribute("title", /La commande est bloquée\.$/);
  await app.screenshot("calculation-blocked");
  await right.getByLabel("e plat").fill("0,25");
  await expect(right).toContainText("une excentricité est inférieure à la norme");
  await expect(save).toBeEnabled();
  await right.getByLabel("e plat").fill("1");
  const parabola =
    /^e plat 1,00 : hors de ce que le calcul de ce modèle accepte \(e plat de −?\d,\d\d à 0,99\)\.$/;
  await expect(right.getByRole("alert").filter({ hasText: parabola })).toBeVisible();
  await expect(save).toBeDisabled();
  // A hyperbola is no more an ellipse than the parabola is: the same range, in the check as in its text.
  await right.getByLabel("e plat").fill("1,5");
  await expect(
    right.getByRole("alert").filter({
      hasText: /^e plat 1,50 : hors de ce que le calcul de ce modèle accepte \(e plat de 0,00 à 0,99\)\.$/,
    }),
  ).toBeVisible();
  await expect(right.getByLabel("e plat")).toHaveAttribute("aria-invalid", "true");
  await expect(save).toBeDisabled();
  // A value the model needs, left empty, is named and marked.
  await right.getByLabel("e plat").fill("");
  const missing = "Calcul impossible : l'excentricité plate n'est pas renseigné(e) pour cet œil.";
  await expect(right.getByRole("alert").filter({ hasText: missing })).toBeVisible();
  await expect(right.getByLabel("e plat")).toHaveAttribute("aria-invalid", "true");
  await expect(save).toHaveAttribute("title", missing);
  await expect(save).toBeDisabled();
  await right.getByLabel("e plat").fill("0,25");
  await expect(save).toBeEnabled();

  // A contradiction that is flagged is not computed on.
  await right.getByLabel("Kf (mm)").fill("5");
  await right.getByLabel("Ks (mm)").fill("7,46");
  const contradiction =
    "Ks (7,46) doit être inférieur ou égal à Kf (5,00) : en mm, le méridien serré est le plus cambré.";
  await expect(right.getByRole("alert").filter({ hasText: contradiction })).toBeVisible();
  await expect(right.getByRole("region", { name: "Lentille calculée" })).toHaveCount(0);
  await expect(right.getByLabel("Ks (mm)")).toHaveAttribute("aria-invalid", "true");
  await expect(save).toHaveAttribute("title", contradiction);
  await expect(save).toBeDisabled();
  await app.screenshot("calculation-contradiction");
  await right.getByLabel("Kf (mm)").fill("7,75");
  await right.getByLabel("Ks (mm)").fill("7,64");

  // Typed key by key, as a fitter does: the letters stay, with their reason.
  const sphere = right.getByLabel("Sphère");
  await sphere.click();
  await page.keyboard.press("Control+A");
  await page.keyboard.type("-2,5O");
  await page.keyboard.press("Tab");
  await expect(sphere).toHaveValue("-2,5O");
  await expect(right.getByText("Pas un nombre", { exact: true })).toBeVisible();
  await expect(right.getByText("Lentille non calculée : Sphère OD -2,5O : pas un nombre")).toBeVisible();
  await expect(save).toHaveAttribute("title", "Sphère OD -2,5O : pas un nombre");
  await expect(save).toBeDisabled();
  await app.screenshot("calculation-refused");
  await sphere.fill("-2,5");

  await right.getByLabel("e plat").fill("0,5");
  await right.getByLabel("Kf (mm)").fill("10,6");
  await right.getByLabel("Ks (mm)").fill("9");
  const beyond =
    /^Kf 10,60 mm : hors de ce que le calcul de ce modèle accepte \(Kf de 9,00 mm à \d+,\d\d mm\)\.$/;
  await expect(right.getByRole("alert").filter({ hasText: beyond })).toBeVisible();
  await expect(save).toHaveAttribute("title", beyond);
  await expect(save).toBeDisabled();
  await page.getByRole("dialog").getByRole("radio", { name: "D", exact: true }).click();
  await expect(right.getByText(/^Kf 31,84 D : hors de ce que le calcul/)).toBeVisible();
  await app.screenshot("calculation-beyond");
  await page.getByRole("dialog").getByRole("radio", { name: "mm", exact: true }).click();

  // The lens of a strong myope is computed, but its maker does not make it: it is shown, and not saved.
  await right.getByLabel("Kf (mm)").fill("7,75");
  await right.getByLabel("Ks (mm)").fill("7,64");
  await sphere.fill("-10");
  const unmade =
    /^La lentille calculée ne se fabrique pas ainsi : M \d+,\d+ hors fabrication \(de −0,5 à 9\)\.$/;
  await expect(right.getByRole("region", { name: "Lentille calculée" }).getByText(unmade)).toBeVisible();
  await expect(save).toHaveAttribute("title", unmade);
  await expect(save).toBeDisabled();
  await app.screenshot(
    "calculation-unmade",
    WINDOW_SIZES,
    right.getByRole("region", { name: "Lentille calculée" }),
  );
});

test("a calculation on a lens made for myopia control keeps the tick, saved and opened again", async ({
  app,
}) => {
  await signInAndOpen(app, ORTHO_K_CHILD);
  const { page } = app;
  const card = eyeCard(page, "OD");
  await card.getByRole("button", { name: "Calcul lentille" }).click();
  const right = eyeColumn(page, "OD");
  await expect(right.getByLabel("Contrôle de la myopie")).toBeChecked();
  await expect(right.getByRole("region", { name: "Lentille calculée" })).toBeVisible();
  const uncheck = page.getByLabel("Créer le dossier sur Orvane");
  if (await uncheck.count()) await uncheck.uncheck();
  await page.getByRole("button", { name: "Créer le calcul local" }).click();
  await expect(app.toasts).toContainText("Calcul local créé");
  await expect(valueCell(card, "Ctrl myopie")).toHaveText(/1$/);
  await card.getByRole("button", { name: "Modifier le calcul" }).click();
  await expect(right.getByLabel("Contrôle de la myopie")).toBeChecked();
});

test("a free entry is checked, copied to the other eye and created on the platform", async ({
  app,
  sandbox,
}) => {
  await signInAndOpen(app, WEARER_WITHOUT_FILE);
  const { page } = app;
  await page.getByRole("button", { name: "Saisie libre" }).click();
  await app.screenshot("free-entry-empty");

  const [right, left] = [eyeColumn(page, "OD"), eyeColumn(page, "OG")];
  await right.getByRole("radio", { name: "Rigide" }).click();
  await right.getByLabel("Modèle OD").press("ArrowDown");
  await app.screenshot("model-picker", [[1320, 860]]);
  await page.keyboard.press("Escape");
  await expect(right.getByLabel("Modèle OD")).toBeFocused();
  await page.keyboard.press("ArrowDown");
  await expect(page.getByRole("searchbox", { name: /^Chercher parmi/ })).toBeFocused();
  await page.keyboard.type("nério ds\n");

  const create = page.getByRole("button", { name: "Créer sur Orvane" });
  await right.getByLabel("r0 *").fill("78");
  await right.getByLabel("Sph *").fill("-3,25");
  // The reason names the value refused and its eye.
  await expect(create).toHaveAttribute("title", "r0 OD 78,00 : entre 6,90 et 8,90");
  await right.getByLabel("OT *").selectOption("Autre valeur…");
  await page.keyboard.type("9,65");
  await expect(right).toContainText("Entre 6,90 et 8,90");
  await expect(right).toContainText("r0 : hors fabrication : maximum 8,9");
  await expect(create).toBeDisabled();
  await app.screenshot("free-entry");
  await right.getByLabel("r0 *").fill("7,8");
  // NERIO DS is made by 0,5 mm.
  await expect(create).toHaveAttribute("title", "OD : OT 9,65 hors fabrication (par pas de 0,5)");
  await left.getByRole("button", { name: "Reprendre l'œil droit" }).click();
  await expect(left.getByLabel("OT *")).toHaveValue("9,65");
  for (const eye of [right, left]) await eye.getByLabel("OT *").fill("9,5");

  await create.click();
  await expect(app.toasts).toContainText("Lentilles enregistrées telles que saisies.");
  await expect(valueCell(eyeCard(page, "OG"), "Sph")).toHaveText("−3,25");
  expect(await sandbox.requests("POST", "/wearers/*/files")).toHaveLength(1);
});

test("a new calculation keeps its draft through the free entry, and hands it to the lenses", async ({
  app,
  sandbox,
}) => {
  const { lastName, firstName } = SOFT_WEARER;
  await sandbox.writeExam(app.desktop, {
    format: "tms5",
    side: "OD",
    lastName,
    firstName,
    kFlat: 7.9,
    kSteep: 7.7,
  });
  await signInAndOpen(app, SOFT_WEARER);
  const { page } = app;
  await chooseInMenu(page, "Nouveau", "Nouveau calcul");
  await expect(page.getByText("Prise dans la topographie choisie.")).toBeVisible();
  await page.getByLabel("Sph OD").fill("-4,5");
  await page.getByLabel("Kf OG").fill("8,02");
  await page.getByLabel("Ks OG").fill("7,8");
  await page.getByLabel("Excentricité méridien plat OG").fill("5");
  const next = page.getByRole("button", { name: "Continuer" });
  await expect(next).toHaveAttribute("title", "Excentricité méridien plat OG 5 : entre −1,50 et 2,00");
  await expect(next).toBeDisabled();
  await app.screenshot("new-calculation-refused");
  await page.getByLabel("Excentricité méridien plat OG").fill("");
  await app.screenshot("new-calculation");

  await page.getByRole("button", { name: "Saisir les lentilles à la main" }).click();
  await page.getByRole("button", { name: "Calculer plutôt" }).click();
  await page.getByRole("button", { name: "Continuer" }).click();
  await expect(eyeColumn(page, "OD").getByLabel("Sphère")).toHaveValue("−4,50");
  await expect(eyeColumn(page, "OD").getByLabel("Kf (mm)")).toHaveValue("7,90");
  await expect(eyeColumn(page, "OG").getByLabel("Kf (mm)")).toHaveValue("8,02");
});

test("one eye's measures and toric lens read the same on the card, the sheet, the letter and the platform", async ({
  app,
  sandbox,
}) => {
  await signInAndOpen(app, RIGID_WEARER);
  const { page } = app;
  const card = eyeCard(page, "OD");
  await editValue(card, "Sphère", "-3,25");
  await expect(card).toContainText("calcul local · mesures du");
  for (const [label, text] of [
    ["Cylindre", "-1,25"],
    ["Axe", "175"],
    ["Kf", "7,85"],
    ["Ks", "7,62"],
    ["Axe K", "3"],
    ["DIV", "11,9"],
    ["Pupille", "4,2"],
  ])
    await editValue(card, label, text);
  await card.getByRole("button", { name: /^Addition/ }).click();
  await page.keyboard.type("1,75");
  await page.keyboard.press("Enter");
  await card.getByLabel("Design").selectOption({ label: "NERIO Vantor TE" });
  await expect(app.toasts).toContainText("NERIO Vantor TE pour l'œil droit");

  // By hand, at 12 mm: the model's first Ø is 9,9, so r0 = Kf − 0,05; Sph 5 × (7,80 − 7,85) + vd(−3,25)
  // = −3,38 → −3,50; the residual astigmatism −0,37 at 122° gives Cyl −0,25, its axis on the 5° step 120.
  const lens = card.getByRole("region", { name: "Lentille" });
  for (const [label, value] of [
    ["r0", "7,8"],
    ["Sph", "−3,5"],
    ["Cyl", "−0,25"],
    ["Axe cyl", "120"],
    ["OT", "9,9"],
  ])
    await expect(valueCell(lens, label)).toHaveText(value);
  await expect(card.getByRole("region", { name: "Kératométrie" })).toContainText("−0,37 à 122°");

  const copies = await app.answerShell("write_clipboard");
  await press(page, "Commander");
  await press(page.getByRole("dialog"), "Copier");
  await expect
    .poll(async () => (await copies()).map(({ text }) => String(text).split("\n")[1]))
    .toEqual([
      expect.stringMatching(
        /^OD · NERIO Vantor TE · .* · r0 7,80 · Ø 9,90 · Sph -3,50 · Cyl -0,25 · Axe 120$/,
      ),
    ]);
  await page.keyboard.press("Escape");

  await chooseInMenu(page, "Envoyer", "Au prescripteur");
  const letter = page.getByRole("region", { name: "Aperçu" });
  await expect(letter).toContainText("−3,25 (−1,25) 175° · Add +1,75");
  await expect(letter).toContainText("7,85 / 7,62 mm à 3°");
  await expect(letter).toContainText("DIV 11,9 mm · pupille 4,2 mm");
  await expect(letter).toContainText("Axe 120°");
  await page.keyboard.press("Escape");

  await chooseInMenu(page, "Envoyer", "Sur Orvane");
  await page.getByRole("button", { name: "Créer sur Orvane" }).click();
  await expect.poll(async () => (await sandbox.requests("PUT", "/lenses/*")).length).toBe(2);
  const [eye] = await sandbox.requests("PUT", "/eyes/*-right");
  expect(eye.json).toMatchObject({
    eye: "right",
    sphere: -3.25,
    cylinder: -1.25,
    refractionAxis: 175,
    addition: 1.75,
    kParameter: 7.85,
    steepKParameter: 7.62,
    keratometryAxis: 3,
    visibleIrisDiameterAt30: 11.9,
    pupilDiameter: 4.2,
  });
  const [sent] = await sandbox.requests("PUT", "/lenses/*-right");
  expect(sent.json).toMatchObject({ eye: "right", model: "lens:rigid:nerio_vantor_te" });
  expect(
    Object.fromEntries(
      (sent.json as { parameters: { name: string; value: number }[] }).parameters.map((p) => [
        p.name,
        p.value,
      ]),
    ),
  ).toMatchObject({
    "lens:param:baseCurve": 7.8,
    "lens:param:sphere": -3.5,
    "lens:param:cylinder": -0.25,
    "lens:param:cylinderAxis": 120,
  });
});
