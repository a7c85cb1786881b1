import { chmodSync, mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import type { AppWindow } from "./support/app-window";
import { holdingSystemClipboard } from "./support/clipboard";
import { editValue, eyeCard, valueCell } from "./support/eye-card";
import { expect, test } from "./support/fixtures";
import { press } from "./support/gestures";
import { expectOrderHeld, orderSheet } from "./support/orders";
import { OPTICIAN, ORTHO_K_CHILD, OTHER_OPTICIAN, RIGID_WEARER, signIn } from "./support/practice";
import { chooseInMenu, signInAndOpen, wearerShown } from "./support/wearer";

test("an eye whose eccentricities block its lens keeps the sheet from being recorded or copied", async ({
  app,
  sandbox,
}) => {
  const { eyes } = await sandbox.state();
  const left = Object.keys(eyes).filter((id) => id.endsWith("-left"));
  await sandbox.patchState({
    eyes: Object.fromEntries(
      left.map((id) => [id, { values: { eccentricity: -0.3, steepEccentricity: -0.2 } }]),
    ),
  });
  await signInAndOpen(app, RIGID_WEARER);
  const { page } = app;
  await press(page, "Commander");
  const sheet = orderSheet(page);
  await expectOrderHeld(
    sheet,
    "OG : Une ou des excentricités sont négatives : vérifiez la kératométrie. La commande est bloquée.",
  );
  await app.screenshot("order-sheet-blocked");
});

test("a lens without its diameter and with a base curve not made is held back, each value named as on the sheet", async ({
  app,
  sandbox,
}) => {
  const parameters = [
    { name: "lens:param:baseCurve", value: 9.2 },
    { name: "lens:param:sphere", value: -5.25 },
  ];
  const lenses = ["f2", "f2-1"].map((file) => [`lens-${file}-right`, { values: { parameters } }]);
  await sandbox.patchState({ lenses: Object.fromEntries(lenses) });
  await signInAndOpen(app, RIGID_WEARER);
  await press(app.page, "Commander");
  const sheet = app.page.getByRole("dialog", { name: "Commander les lentilles" });
  // The NERIO Vantor is made from 6,90 to 8,90 mm.
  const blocked = "OD : Ø manquant, r0 9,2 hors fabrication (de 6,9 à 8,9). La commande est bloquée.";
  await expect(sheet.getByRole("alert")).toHaveText(blocked);
  await expect(sheet.getByRole("button", { name: "Copier" })).toHaveAttribute("title", blocked);
  await app.screenshot("order-sheet-unmade");
});

test("a K that the lens is not made in is refused on the card, and a lens recomputed beyond its range is not ordered, sent or reported", async ({
  app,
}) => {
  await signInAndOpen(app, ORTHO_K_CHILD);
  const { page } = app;
  const card = eyeCard(page, "OD");
  await editValue(card, "K", "20");
  await expect(card.getByRole("alert")).toHaveText("K 20 hors fabrication (de 6,7 à 8,9)");
  await app.screenshot("lens-value-refused");
  await page.keyboard.press("Escape");

  // A flat cornea gives a lens flatter than any VMX M is made.
  await editValue(card, "Kf", "9,5");
  await expect(valueCell(card, "Kf")).toHaveText("9,50");
  await editValue(card, "Ks", "9,2");
  await expect(valueCell(card, "K")).toHaveText(/^9,\d+$/);
  await expect(card.getByTitle(/^K 9,\d+ hors fabrication/)).toBeVisible();
  await app.screenshot("lens-out-of-range");
  await press(page, "Commander");
  const sheet = orderSheet(page);
  await expectOrderHeld(
    sheet,
    /^OD : K 9,\d+ hors fabrication \(de 6,7 à 8,9\), P 9,\d+ hors fabrication \(de 6,7 à 8,9\)\. La commande est bloquée\.$/,
  );
  await app.screenshot("order-sheet-out-of-range");

  // Nor is it sent to Orvane with the day's calculation that the edits made.
  await press(sheet, "Fermer");
  await chooseInMenu(page, "Envoyer", "Sur Orvane");
  await expect(
    page.getByText(/Lentille OD non envoyée : K 9,\d+ hors fabrication \(de 6,7 à 8,9\), P 9,\d+ hors/),
  ).toBeVisible();
  await app.screenshot("sending-out-of-range");

  // Nor is it told to the prescriber as the lens fitted.
  await page.keyboard.press("Escape");
  await chooseInMenu(page, "Envoyer", "Au prescripteur");
  const reason =
    /^Lentille OD : K 9,\d+ hors fabrication \(de 6,7 à 8,9\), P 9,\d+ hors .* ne peut pas figurer au compte rendu\.$/;
  await expect(page.getByRole("dialog").getByRole("alert")).toHaveText(reason);
  const print = page.getByRole("button", { name: "Imprimer ou PDF" });
  await expect(print).toBeDisabled();
  await expect(print).toHaveAttribute("title", reason);
  await app.screenshot("report-out-of-range");
});

test("an order is copied, counted, placed, kept from another account and removed", async ({ app }) => {
  await signInAndOpen(app, RIGID_WEARER);
  const { page } = app;
  const badge = page.getByTitle(/commande\(s\) à passer/);
  const cards = page.getByRole("list", { name: "Commandes" }).getByRole("listitem");
  const copies = await app.answerShell("write_clipboard");
  const links = await app.answerShell("open_url");

  await press(page, "Commander");
  await app.screenshot("order-sheet");
  await press(page, "Enregistrer la commande");
  await expect(app.toasts).toContainText("Bon de commande copié. Retrouvez-la dans Historique.");
  expect(await copies()).toEqual([
    {
      text: expect.stringMatching(
        /^Commande · Lefèvre François · né\(e\) le .* · Dossier 1 · Suivi 1\nOD · .* · r0 \d,\d\d .*\nOG · /,
      ),
    },
  ]);
  await page
    .getByRole("dialog")
    .getByRole("button", { name: /^Ouvrir / })
    .click();
  await expect.poll(links).toEqual([{ url: expect.stringContaining("/catalogue?search=") }]);
  await expect(badge).toHaveText("1");

  await page.keyboard.press("Escape");
  await press(page, "Commander");
  await expect(page.getByText(/^Déjà enregistrée le .* · à passer$/)).toBeVisible();
  await press(page, "Enregistrer à nouveau");
  await press(page, "Voir l'historique");
  await expect(page.getByText("2 commandes · 2 à passer")).toBeVisible();
  await press(page, "Marquer passée");
  await expect(badge).toHaveText("1");
  await app.screenshot("order-history");
  await page.getByRole("tab", { name: "Passées" }).click();
  await expect(cards).toHaveCount(1);
  await page.getByRole("searchbox").fill("noel");
  await expect(page.getByText("Aucune commande ne correspond")).toBeVisible();

  await signIn(app, OTHER_OPTICIAN);
  await app.goTo("Historique");
  await expect(page.getByText("Aucune commande enregistrée")).toBeVisible();
  await expect(badge).toBeHidden();

  await signIn(app);
  await app.goTo("Historique");
  await expect(page.getByText("2 commandes · 1 à passer")).toBeVisible();
  await press(page, "Supprimer");
  await app.screenshot("order-removal");
  await press(page, "Oui, supprimer");
  await expect(cards).toHaveCount(1);
  await page.getByTitle("Ouvrir le porteur et le dossier d'origine").click();
  await wearerShown(page, RIGID_WEARER);
});

/** Signs in, opens the rigid wearer and records the order of its lenses. */
async function orderRigidWearer(app: AppWindow) {
  await signInAndOpen(app, RIGID_WEARER);
  const { page } = app;
  await press(page, "Commander");
  await press(page, "Enregistrer la commande");
  await expect(app.toasts).toContainText("Commande enregistrée");
  await expect(app.toasts).toContainText("Retrouvez-la dans Historique.");
  return page;
}

test("an order whose follow-up the platform no longer has opens on the wearer with the file said gone, not on its copy", async ({
  app,
  sandbox,
}) => {
  const page = await orderRigidWearer(app);
  await page.keyboard.press("Escape");

  // The follow-up that the order was made from is removed on the platform.
  const { files } = await sandbox.state();
  const [followUp] = files[RIGID_WEARER.fileId].followUps as string[];
  await sandbox.patchState({ files: { [followUp]: null, [RIGID_WEARER.fileId]: { followUps: [] } } });

  await app.goTo("Historique");
  await page.getByTitle("Ouvrir le porteur et le dossier d'origine").click();
  await wearerShown(page, RIGID_WEARER);
  await expect(page.getByText("Dossier indisponible")).toBeVisible();
  await expect(page.getByText("Dossier introuvable")).toBeVisible();
  await expect(eyeCard(page, "OD")).toBeHidden();
  await expect(page.getByRole("button", { name: "Commander" })).toBeHidden();
  await app.screenshot("order-file-gone");
});

test("without the system's clipboard and browser, the sheet is copied by the page and the site opens in a window", async ({
  app,
}) => {
  await signInAndOpen(app, RIGID_WEARER);
  const { page } = app;
  await app.refuseShell("write_clipboard", "Presse-papiers indisponible");
  await app.refuseShell("open_url", "Aucune application ne peut ouvrir cette adresse");
  await press(page, "Commander");
  const dialog = page.getByRole("dialog", { name: "Commander les lentilles" });
  await holdingSystemClipboard(async () => {
    await press(dialog, "Copier");
    await expect(app.toasts).toContainText("Bon de commande copié");
  });
  await app.screenshot("order-copied");

  const site = page.context().waitForEvent("page");
  await dialog.getByRole("button", { name: /^Ouvrir / }).click();
  expect((await site).url()).toContain("/web/orders/catalogue?search=");
  await expect(app.toasts).not.toContainText("Ouverture impossible");
});

test("a site that the system finds nothing to open with opens in a window, and the page goes on", async ({
  app,
}) => {
  // The desktop's opener as it ends when no application takes a web address.
  const bin = join(app.home, "bin");
  mkdirSync(bin);
  writeFileSync(join(bin, "xdg-open"), "#!/bin/sh\nexit 3\n");
  chmodSync(join(bin, "xdg-open"), 0o755);
  app.env = { PATH: `${bin}:${process.env.PATH}` };
  await signInAndOpen(app, RIGID_WEARER);
  const { page } = app;

  const platform = page.context().waitForEvent("page");
  await page.getByRole("button", { name: /^Orvane$/ }).click();
  const home = await platform;
  expect(home.url()).toMatch(/\/web\/file\/f\d+$/);
  expect(await app.call("get_file_notes", { fileId: "f1" })).toHaveProperty("success", true);
  // A site may close its own window.
  const gone = home.waitForEvent("close");
  await home.evaluate(() => window.close());
  await gone;
  expect(await app.call("get_file_notes", { fileId: "f1" })).toHaveProperty("success", true);

  await press(page, "Commander");
  const dialog = page.getByRole("dialog", { name: "Commander les lentilles" });
  const site = page.context().waitForEvent("page");
  await dialog.getByRole("button", { name: /^Ouvrir / }).click();
  const catalogue = await site;
  expect(catalogue.url()).toContain("/web/orders/catalogue?search=");
  await catalogue.close();
  await press(dialog, "Fermer");
  await expect(dialog).toBeHidden();
  await expect(app.toasts).not.toContainText("Ouverture impossible");
});

test("the account's orders are listed once a profile that could not be read at sign-in is read", async ({
  app,
  sandbox,
}) => {
  const page = await orderRigidWearer(app);

  // Without its profile, the session names no account, whose orders it cannot list.
  await app.call("orvane_logout");
  await sandbox.inject({ method: "GET", path: "/me", always: true, status: 503 });
  await app.call("orvane_login", { ...OPTICIAN });
  await page.reload();
  await app.goTo("Historique");
  await expect(page.getByText("Aucune commande enregistrée")).toBeVisible();

  await sandbox.clearFaults();
  await app.goTo("Compte");
  await app.goTo("Historique");
  await expect(page.getByText("1 commande · 1 à passer")).toBeVisible();
  await app.screenshot("orders-after-profile");
});
