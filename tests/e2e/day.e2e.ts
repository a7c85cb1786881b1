import { join } from "node:path";
import type { AppWindow } from "./support/app-window";
import { answer, importControlTopography, startControl } from "./support/controls";
import { eyeCard } from "./support/eye-card";
import { expect, test } from "./support/fixtures";
import { fill, press, pressExactly } from "./support/gestures";
import { chooseFamily, importExams, onPlatform, watchFolder } from "./support/intake";
import { openNotes, writeNote } from "./support/notes";
import { albumOf, showPhoneCode, writePhoto } from "./support/photos";
import { OPTICIAN, signInByForm } from "./support/practice";
import { printReport } from "./support/report";
import { composeShare } from "./support/share";
import { chooseInMenu, consultationTitle, openWearer, timeLine, wearerShown } from "./support/wearer";

// The usual password is a word of the sandbox's addresses, which the journal may hold.
const FITTER = { ...OPTICIAN, password: "ménisque-7,80" };
const CHILD = {
  lastName: "Garnier",
  firstName: "Timothée",
  birthDate: `${new Date().getFullYear() - 10}-04-09`,
};
const CORNEA = { format: "tms5", kFlat: 7.8, kSteep: 7.68, axis: 175, eccentricity: 0.52 };
const NOTE = "Revoir après les vacances";
const TICKET = "Le bon de commande en PDF";

const errorLines = (app: AppWindow) => app.journal().match(/^\S+ +ERROR .*/gm) ?? [];

test("a fitter's day, from an empty home to a restart that finds everything", async ({
  app,
  phone,
  sandbox,
}) => {
  test.slow();
  const exports = join(app.home, "Exports du cabinet");
  await sandbox.patchState({ users: { u1: { password: FITTER.password } } });
  let page = await app.start();

  await test.step("sign in and watch the topographer's folder", async () => {
    for (const side of ["OD", "OG"] as const) await sandbox.writeExam(exports, { ...CHILD, ...CORNEA, side });
    await signInByForm(page, FITTER);
    await expect(page.getByRole("button", { name: "Béranger Léa" })).toBeVisible();
    await app.goTo("Sources");
    await watchFolder(app, exports);
    await expect(page.getByRole("listitem").filter({ hasText: exports })).toContainText("2 examens");
  });

  await test.step("import a new patient, compute the lenses and send them", async () => {
    await importExams(app, CHILD.lastName);
    await fill(page, { "Sph OD": "-2,5", "Sph OG": "-2", "DIV 30° OD": "11,8", "DIV 30° OG": "11,8" });
    await pressExactly(page, "Créer et calculer");
    await chooseFamily(page, "Ortho-K");
    await expect(page.getByRole("region", { name: "Lentille calculée" })).toHaveCount(2);
    await pressExactly(page, "Créer sur Orvane");
    await wearerShown(page, CHILD);
    await expect(consultationTitle(page)).toContainText("Dossier 1");
  });

  await test.step("simulate the lens on the measured cornea", async () => {
    await press(eyeCard(page, "OD"), "Ouvrir le simulateur");
    await expect(page.getByRole("dialog")).toContainText("méridiens mesurés");
    await expect(page.getByRole("dialog").getByRole("img", { name: "Coupe de la lentille" })).toBeVisible();
    await page.keyboard.press("Escape");
  });

  await test.step("order the lenses and print the report", async () => {
    const copies = await app.answerShell("write_clipboard");
    await press(page, "Commander");
    await press(page, "Enregistrer la commande");
    await expect
      .poll(copies)
      .toEqual([{ text: expect.stringMatching(/Garnier Timothée.*\nOD · .*\nOG · /) }]);
    await page.keyboard.press("Escape");

    await chooseInMenu(page, "Envoyer", "Au prescripteur");
    await page
      .getByRole("region", { name: "Praticien destinataire" })
      .getByLabel("Nom", { exact: true })
      .fill("Roux");
    expect(await printReport(app, "day")).toEqual([
      expect.stringMatching(/Roux.*Timothée Garnier.*Topographie OG/),
    ]);
    await page.keyboard.press("Escape");
  });

  await test.step("record a control with a second topography, and optimise", async () => {
    await sandbox.writeExam(exports, { ...CHILD, ...CORNEA, side: "OD", moulding: 2.5, lensDrop: 0.8 });
    const control = await startControl(page);
    await importControlTopography(page, control);
    await expect(control.getByText("Décentré · axe 270°")).toBeVisible();
    await answer(control, "Vision de loin", "Oui");
    await control.getByLabel("Zone centrale", { exact: true }).selectOption("Correcte");
    await press(control, "Appliquer à l'OD");
    await press(control, "Terminer le contrôle");
    await expect(eyeCard(page, "OD")).toContainText("Lentille optimisée");
  });

  await test.step("receive a photo from the phone", async () => {
    await phone.startDemo([await showPhoneCode(albumOf(page, "OD"))]);
    await phone.choosePhotos("Prendre une photo", await writePhoto(app, "fluo.jpg"));
    await expect(phone.page.getByRole("listitem")).toHaveText(["OD · reçue"]);
    await phone.close();
    await press(page, "Terminé");
    await expect(albumOf(page, "OD").getByRole("figure")).toHaveCount(1);
  });

  await test.step("write a note offline, which leaves when the network is back", async () => {
    const notes = await openNotes(page);
    await sandbox.setOffline(true);
    await writeNote(notes, NOTE);
    await expect(app.toasts).toContainText("Orvane injoignable");
    await expect(notes).toContainText("En attente d'envoi");
    await sandbox.setOffline(false);
    await page.evaluate(() => window.dispatchEvent(new Event("online")));
    await expect(notes).not.toContainText("En attente d'envoi");
    await page.keyboard.press("Escape");
  });

  await test.step("share the file and send a ticket", async () => {
    await press(await composeShare(page, "Timothée voit des halos."), /^Partager/);
    await expect(app.toasts).toContainText("Dossier partagé · P-0001", { timeout: 60_000 });
    await app.goTo("Tickets");
    await press(page, "Nouveau ticket");
    await page.getByLabel("Titre").fill(TICKET);
    await page.getByLabel("Description").fill("Pour le joindre à un courriel.");
    await press(page.getByRole("dialog"), "Envoyer");
    await expect(app.toasts).toContainText("Ticket T-0001 envoyé");
  });

  await test.step("restart, and find everything", async () => {
    page = await app.restart();
    await signInByForm(page, FITTER);
    await openWearer(page, CHILD);
    await expect(timeLine(page)).toContainText("Dossier 1");
    await expect(eyeCard(page, "OD")).toContainText("Lentille optimisée");
    await expect(page.getByRole("region", { name: "Contrôle OD" })).toContainText("lu sur la différentielle");
    await expect(albumOf(page, "OD").getByRole("figure")).toHaveCount(1);
    await app.screenshot("day-wearer");
    await page.keyboard.press("Control+k");
    await page.keyboard.type("le");
    await expect(page.getByRole("listbox").getByRole("option").first()).toBeVisible();
    await app.screenshot("quick-jump");
    await page.keyboard.press("Escape");
    await expect(await openNotes(page)).toContainText(NOTE);
    await page.keyboard.press("Escape");

    for (const [entry, text] of [
      ["Historique", "1 commande · 1 à passer"],
      ["Assistance", "P-0001"],
      ["Tickets", TICKET],
      ["Sources", exports],
    ]) {
      await app.goTo(entry);
      await expect(page.getByRole("main")).toContainText(text);
    }
  });

  await test.step("the platform has each thing once", async () => {
    const lens = { model: expect.stringMatching(/^lens:orthok:/) };
    expect(await onPlatform(sandbox, CHILD.firstName)).toMatchObject({
      files: [expect.any(String)],
      eyes: [{ sphere: -2.5 }, { sphere: -2 }],
      lenses: [lens, lens],
      topographies: [{}, {}],
      notes: [{ content: NOTE }],
    });
    const { shares, tickets } = await sandbox.state();
    expect(Object.values(shares)).toMatchObject([{ payload: { message: "T. voit des halos." } }]);
    expect(Object.values(tickets)).toMatchObject([{ title: TICKET }]);
  });

  await test.step("the journal tells of no error, no wearer and no secret", async () => {
    expect(await app.close()).toBe(0);
    expect(errorLines(app)).toEqual([]);

    const tokens = (await sandbox.requests()).flatMap(
      ({ headers }) => headers.authorization?.split(" ")[1] ?? [],
    );
    expect(tokens).not.toEqual([]);
    const { wearers } = await sandbox.state();
    const names = Object.values(wearers).flatMap(({ lastName, firstName }) => [
      `${lastName}`,
      `${firstName}`,
    ]);
    const journal = app.journal();
    const words = new Set(journal.toLowerCase().split(/\P{L}+/u));
    expect(
      names.filter((name) =>
        name
          .toLowerCase()
          .split(/\P{L}+/u)
          .every((word) => words.has(word)),
      ),
    ).toEqual([]);
    expect([...tokens, FITTER.password, NOTE].filter((secret) => journal.includes(secret))).toEqual([]);
  });
});
