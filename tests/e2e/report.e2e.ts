import { mkdirSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { WINDOW_SIZES } from "./support/app-window";
import { expect, test } from "./support/fixtures";
import { ORTHO_K_CHILD, OTHER_OPTICIAN, RIGID_WEARER, signIn } from "./support/practice";
import { printReport } from "./support/report";
import { chooseInMenu, openWearer, signInAndOpen, timeLine } from "./support/wearer";

test("a fitting report is printed alone on A4, and its recipient joins the wearer's card", async ({
  app,
}) => {
  await signInAndOpen(app, ORTHO_K_CHILD);
  const { page } = app;
  const card = { wearerId: ORTHO_K_CHILD.id };
  await app.call("set_wearer_local_info", { ...card, data: { phone: "0600", collyre: "Ocumel" } });
  await timeLine(page).getByRole("button", { name: "Dossier 1" }).first().click();
  await chooseInMenu(page, "Envoyer", "Au prescripteur");
  const recipient = page.getByRole("region", { name: "Praticien destinataire" });
  await expect(recipient.getByLabel("Nom", { exact: true })).toHaveValue("Delaunay");
  await expect(page.getByRole("region", { name: "Aperçu" })).toContainText("Topographie OG");
  await recipient.getByLabel("Prénom").fill("Anne");
  for (const side of ["OD", "OG"]) await page.getByLabel(`Image fluo ${side}`).selectOption("Fluo simulée");
  await page.getByLabel("Vision de loin Binoc.").fill("12/10");
  const date = page.getByLabel("Date", { exact: true });
  const today = await date.inputValue();
  const print = page.getByRole("button", { name: "Imprimer ou PDF" });
  await date.fill("2255-03-12");
  await expect(page.getByRole("alert")).toHaveText(
    "La date du compte rendu ne peut pas être plus d'un mois après aujourd'hui.",
  );
  await expect(print).toBeDisabled();
  await expect(page.getByRole("region", { name: "Aperçu" })).not.toContainText("2255");
  await app.screenshot("report-refused-date", WINDOW_SIZES, date);
  await date.fill(today);
  await expect(print).toBeEnabled();
  // An acuity over its length holds the letter back, which names it; its count keeps the row level.
  const near = page.getByLabel("Vision de près OD");
  await near.fill("P".repeat(61));
  await near.blur();
  await expect(page.getByRole("alert")).toHaveText("61 caractères : 60 au plus");
  await expect(print).toBeDisabled();
  await expect(print).toHaveAttribute("title", "Vision de près OD (61 caractères : 60 au plus)");
  await app.screenshot("report-acuity-too-long", WINDOW_SIZES, near);
  await near.fill("");
  await expect(print).toBeEnabled();
  // The shop's address is the one the prescriber answers: a text that is none is not printed.
  const email = page.getByRole("region", { name: "Votre magasin" }).getByLabel("E-mail");
  const shopEmail = await email.inputValue();
  await email.fill("camille@optique");
  await email.blur();
  await expect(page.getByRole("alert")).toHaveText("Pas une adresse e-mail (nom@domaine.fr)");
  await expect(print).toBeDisabled();
  await expect(page.getByRole("region", { name: "Aperçu" })).toContainText(shopEmail);
  await email.fill(shopEmail);
  await expect(print).toBeEnabled();
  await app.screenshot("report");

  // Written behind the dialog's back: printing must not undo it.
  await app.call("set_wearer_local_info", { ...card, data: { phone: "0700" } });
  const pages = await printReport(app, "report");
  expect(pages).toHaveLength(1);
  for (const text of [
    "Docteur Anne Delaunay",
    "d'adaptation de Léa Béranger",
    "Fluo simulée OG",
    "VL 12/10",
    "Ocumel",
  ])
    expect(pages[0]).toContain(text);
  expect(pages[0]).not.toContain("Imprimer");
  expect(await app.call("get_wearer_local_info", card)).toMatchObject({
    info: { phone: "0700", reportRecipient: { firstName: "Anne", lastName: "Delaunay" } },
  });

  await page
    .getByLabel("Commentaires")
    .fill(Array.from({ length: 40 }, (_, line) => `Remarque ${line + 1}.`).join("\n"));
  const long = await printReport(app, "long-report");
  expect(long).toHaveLength(2);
  expect(long[1]).toMatch(/Remarque 40\..*Cordialement/);
});

test("a control report holds the control's findings and its own fluorescein photo", async ({ app }) => {
  await signInAndOpen(app, RIGID_WEARER);
  const { page } = app;
  const { id: wearerId, fileId } = RIGID_WEARER;
  const { eyes } = await app.call("get_file_details", { fileId });
  const OD = { overRef: { sphere: 0.5 }, slitLamp: { mobility: "slow", comment: "Dépôts." } };
  await app.call("create_local_file", {
    ...{ id: "local_1", wearerId, sourceFileId: fileId, kind: "control", motif: "Gêne le soir" },
    createdAt: new Date().toISOString(),
    data: { eyes, sourceFileId: fileId, control: { OD } },
  });
  const sourcePath = join(app.home, "photo.png");
  writeFileSync(sourcePath, await page.screenshot());
  for (const [label, followupId] of [
    ["Fluo du contrôle", "local_1"],
    ["Fluo de la pose", null],
  ])
    await app.call("add_attachment", { fileId, side: "OD", followupId, label, sourcePath });
  await page.getByRole("button", { name: "Porteurs" }).last().click();
  await openWearer(page, RIGID_WEARER);

  await chooseInMenu(page, "Envoyer", "Au prescripteur");
  await expect(page.getByRole("img", { name: "Fluo du contrôle" }).last()).toBeVisible();
  const [text] = await printReport(app, "control-report");
  for (const part of [
    "Compte rendu de contrôle",
    "motif : Gêne le soir",
    "+0,50",
    "nulle",
    "Mobilité lente.",
    "Dépôts.",
    "Fluo OD",
  ])
    expect(text).toContain(part);
});

test("a shop's letterhead is not printed on the letters of another shop that signs in on the workstation", async ({
  app,
}) => {
  await signInAndOpen(app, RIGID_WEARER);
  const { page } = app;
  const shop = page.getByRole("region", { name: "Votre magasin" });
  const openLetter = () => chooseInMenu(page, "Envoyer", "Au prescripteur");
  await openLetter();
  await shop.getByLabel("Téléphone").fill("02 40 00 00 01");
  await page.getByText("Fermer", { exact: true }).click();

  await signIn(app, OTHER_OPTICIAN);
  await openWearer(page, { firstName: "Agnès", lastName: "Vasseur" });
  await openLetter();
  await expect(shop.getByLabel("Nom", { exact: true })).toHaveValue("Lunetterie des Halles");
  await expect(shop.getByLabel("Téléphone")).toHaveValue("03 53 01 27 80");
  await expect(page.getByRole("region", { name: "Aperçu" })).not.toContainText("Optique du Parc");
  await page.getByText("Fermer", { exact: true }).click();

  await signInAndOpen(app, RIGID_WEARER);
  await openLetter();
  await expect(shop.getByLabel("Téléphone")).toHaveValue("02 40 00 00 01");
});

// The engine writes the PDF after the page has asked for it: a file that cannot be written is told as such.
test("a letter whose PDF cannot be written says so, and prints once it can", async ({ app }) => {
  await signInAndOpen(app, ORTHO_K_CHILD);
  const { page } = app;
  await timeLine(page).getByRole("button", { name: "Dossier 1" }).first().click();
  await chooseInMenu(page, "Envoyer", "Au prescripteur");
  // A folder where the file should go: nothing can be written there.
  rmSync(app.printedPdf, { force: true });
  mkdirSync(app.printedPdf);
  await page.getByRole("button", { name: "Imprimer ou PDF" }).click();
  await expect(app.toasts).toContainText(
    `Impression impossibleLe PDF n'a pas pu être enregistré : ${app.printedPdf}`,
  );
  rmSync(app.printedPdf, { recursive: true });
  expect((await printReport(app, "report-after-failure")).length).toBeGreaterThan(0);
});
