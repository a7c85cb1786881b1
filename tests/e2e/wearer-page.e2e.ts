import type { Page } from "@playwright/test";
import type { AppWindow } from "./support/app-window";
import { editValue, eyeCard, eyeColumn, valueCell } from "./support/eye-card";
import { expect, test } from "./support/fixtures";
import { pressExactly } from "./support/gestures";
import { openNotes, writeNote } from "./support/notes";
import { expectOrderHeld, orderSheet } from "./support/orders";
import {
  EYE_COLOURS,
  OPTICIAN,
  ORTHO_K_CHILD,
  RIGID_WEARER,
  SOFT_WEARER,
  STAFF,
  signIn,
  UNFITTED_WEARER,
  WEARER_WITHOUT_FILE,
} from "./support/practice";
import type { Sandbox } from "./support/sandbox";
import {
  chooseInMenu,
  confirmFirstControl,
  consultationTitle,
  openWearer,
  signInAndOpen,
  timeLine,
  wearerShown,
} from "./support/wearer";

const button = (page: Page, name: string | RegExp) => page.getByRole("button", { name }).first();
const parkedTabs = (page: Page) => page.getByRole("navigation", { name: "Porteurs mis de côté" });

async function localFilesOf(app: AppWindow, wearerId: string) {
  const { files } = await app.call<{ files: { id: string; kind: string }[] }>("get_local_files", {
    wearerId,
  });
  const read = files.map(async ({ id }) => (await app.call<{ file: object }>("get_local_file", { id })).file);
  return Promise.all(read);
}

async function chooseInFileMenu(page: Page, consultation: RegExp, item: string) {
  await timeLine(page).getByRole("button", { name: consultation }).first().click({ button: "right" });
  await page.getByRole("menuitem", { name: new RegExp(`^${item}`) }).click();
}

async function jumpTo(page: Page, typed: string) {
  await page.keyboard.press("Control+k");
  await page.keyboard.type(typed);
  await page.getByRole("listbox").getByRole("option").first().waitFor();
  await page.keyboard.press("Enter");
}

test("the time line leads through a wearer's consultations, and Escape closes one thing at a time", async ({
  app,
}) => {
  await signInAndOpen(app, ORTHO_K_CHILD);
  const { page } = app;
  await expect(consultationTitle(page)).toContainText("Suivi Orvane");
  await button(page, "Lentille portée ?").click();
  await expect(button(page, /^\(Dossier 1 · Suivi \d\)$/)).toBeVisible();
  // Each eye in its own colour, the same as on the phone.
  expect(await app.eyeColours('span[title^="Œil"]')).toEqual(EYE_COLOURS);
  await app.screenshot("wearer");

  const opened = await app.answerShell("open_url");
  await button(page, /^Suivi$/).click();
  await expect.poll(opened).toEqual([{ url: expect.stringMatching(/\/file\/f1\/follow-up$/) }]);

  await timeLine(page)
    .getByTitle(/3 suivis dans ce dossier/)
    .click();
  await app.screenshot("wearer-consultations", [[1320, 860]]);
  await page.getByRole("menuitemradio", { name: /Suivi Orvane 1/ }).click();
  const bar = page.getByRole("toolbar", { name: "Barre du porteur" });
  await bar.getByRole("button", { name: "Consultation précédente" }).click();
  await expect(consultationTitle(page)).toContainText("Dossier 1");
  await expect(bar.getByTitle("Pas de consultation plus ancienne")).toBeDisabled();
  await app.screenshot("wearer-scrolled");
  await bar.getByTitle("Revenir en haut de la fiche").click();
  await expect(bar).toBeHidden();

  await chooseInMenu(page, "Outils", "Différentielle");
  await expect(page.getByRole("dialog").locator("canvas")).not.toHaveCount(0);
  await app.screenshot("wearer-differential", [[1320, 860]]);
  await page.keyboard.press("Escape");
  await chooseInFileMenu(page, /Dossier 1/, "Renommer le dossier");
  await expect(page.getByLabel("Nom du dossier")).toBeFocused();
  await page.keyboard.press("Escape");
  await button(page, /^Nouveau$/).click();
  await app.screenshot("wearer-new-menu", [[1320, 860]]);
  await page.keyboard.press("Escape");
  await expect(page.getByRole("menu")).toBeHidden();

  await timeLine(page)
    .getByRole("button", { name: /Dossier 1/ })
    .first()
    .dblclick({ delay: 400 }); // Slow enough for the page to scroll between the two presses.
  await page.getByLabel("Nom du dossier").fill("é".repeat(61));
  await page.keyboard.press("Enter");
  await expect(timeLine(page).getByRole("alert")).toHaveText("61 caractères : 60 au plus");
  await app.screenshot("wearer-name-too-long", undefined, page.getByLabel("Nom du dossier"));
  await page.getByLabel("Nom du dossier").fill("Port de nuit");
  await page.keyboard.press("Enter");
  await expect(consultationTitle(page)).toContainText("Port de nuit");

  // Back on "Porteurs" from another page, the wearer is still open; "Porteurs" once more shows the list.
  await app.goTo("Topographies");
  await app.goTo("Porteurs");
  await expect(consultationTitle(page)).toContainText("Port de nuit");
  await app.goTo("Porteurs");
  await expect(timeLine(page)).toBeHidden();
  await expect(page.getByPlaceholder("Nom ou prénom d'un porteur")).toBeVisible();

  await openWearer(page, ORTHO_K_CHILD);
  await page.keyboard.press("Escape");
  await expect(timeLine(page)).toBeHidden();
});

test("three values typed quickly land in one calculation of the day, and nothing goes to the platform", async ({
  app,
  sandbox,
}) => {
  await signInAndOpen(app, RIGID_WEARER);
  const { page } = app;
  await sandbox.clearRequests();
  await button(page, /^Sphère /).click();
  await page.keyboard.type("-4,25");
  await page.keyboard.press("Tab");
  await page.keyboard.type("-0,75");
  await page.keyboard.press("Tab");
  await page.keyboard.type("35\n");

  await expect(consultationTitle(page)).toContainText("Calcul local");
  await expect
    .poll(() => localFilesOf(app, RIGID_WEARER.id))
    .toMatchObject([{ kind: "calcul", data: { eyes: [{ sphere: -4.25, cylinder: -0.75, axis: 35 }, {}] } }]);
  const writes = (await sandbox.requests()).filter(({ method }) => method !== "GET");
  expect(writes).toEqual([]);
});

test("an ortho-K control takes the proposed exams and their date, then is edited and deleted", async ({
  app,
  sandbox,
}) => {
  const { lastName, firstName } = ORTHO_K_CHILD;
  const taken = new Date(Date.now() - 2 * 86_400_000).toLocaleDateString("sv", { timeZone: "Europe/Paris" });
  for (const side of ["OD", "OG"] as const) {
    await sandbox.writeExam(app.desktop, {
      format: "medmont",
      lastName,
      firstName,
      side,
      taken: `${taken}T10:00:00`,
      moulding: 3,
    });
  }
  await signInAndOpen(app, ORTHO_K_CHILD);
  const { page } = app;
  await button(page, "Contrôler la lentille").click();
  await expect(page.getByLabel("Date du contrôle")).toHaveValue(taken);
  await expect(button(page, "Créer le contrôle")).toBeDisabled();
  await page.getByRole("radio", { name: "Après la 1re nuit" }).click();
  await app.screenshot("visit-dialog");
  await confirmFirstControl(page);

  await page.getByRole("dialog", { name: "Contrôle de la lentille" }).waitFor();
  // Its toast lies over nothing of the window that the fitter may press or must read, its title included.
  await expect(app.toasts).toContainText("créé");
  expect(await app.coveredByToasts()).toEqual([]);
  await page.keyboard.press("Escape");
  await expect(button(page, /^Port 5 jours · pose le/)).toBeVisible();
  expect(await localFilesOf(app, ORTHO_K_CHILD.id)).toMatchObject([
    { data: { controlTopos: { OD: {}, OG: {} } } },
  ]);
  await app.screenshot("wearer-control");

  await button(page, "Motif Après la 1re nuit").click();
  await page.getByRole("textbox", { name: "Titre" }).fill("Première visite");
  await page.getByRole("radio", { name: "1 semaine" }).click();
  // A year typed short is told, and waits to be mended.
  const day = page.getByLabel("Date du contrôle");
  const dated = await day.inputValue();
  await day.fill("0202-03-05");
  await expect(page.getByText("La date du contrôle ne peut pas être avant 1900.")).toBeVisible();
  await expect(button(page, "Enregistrer")).toBeDisabled();
  await app.screenshot("visit-edit-refused", [[1040, 680]]);
  await day.fill(dated);
  await app.screenshot("visit-edit", [[1320, 860]]);
  await page.keyboard.press("Enter");
  await expect(consultationTitle(page)).toContainText("Première visite");
  await expect(button(page, "Motif 1 semaine")).toBeVisible();

  await chooseInFileMenu(page, /Première visite/, "Supprimer ce suivi local");
  await page.getByRole("alertdialog").getByRole("button", { name: "Supprimer" }).click();
  await expect(page.getByText("Choisissez un dossier dans la frise")).toBeVisible();
  expect(await localFilesOf(app, ORTHO_K_CHILD.id)).toEqual([]);
});

test("a topography is added to a platform file, and the one it refuses to the calculation made from it", async ({
  app,
  sandbox,
}) => {
  const { lastName, firstName } = SOFT_WEARER;
  for (const side of ["OD", "OG"] as const)
    await sandbox.writeExam(app.desktop, { format: "tms5", lastName, firstName, side });
  await sandbox.inject({ method: "POST", path: "/eyes/*-left/topographies", always: true, status: 400 });
  await signInAndOpen(app, SOFT_WEARER);
  const { page } = app;
  const map = (side: string) => page.getByRole("main").getByRole("img", { name: `Topographie ${side}` });
  async function importExams(label: string) {
    await button(page, "Importer une topographie").click();
    const dialog = page.getByRole("dialog", { name: "Topographie du dossier" });
    await expect(dialog.getByRole("heading", { name: label, exact: true })).toBeVisible();
    await app.screenshot("add-topography");
    await dialog.getByRole("button", { name: "Importer", exact: true }).click();
  }

  await importExams("Topographie · OD et OG");
  await expect(page.getByText("Topographie importée, avec des réserves")).toBeVisible();
  await expect(page.getByText("Topographie OD ajoutée au dossier")).toBeVisible();
  await expect(map("OD")).toBeVisible();
  await expect(map("OG")).toBeHidden();

  await editValue(eyeCard(page, "OG"), "Sphère", "-4");
  await expect(consultationTitle(page)).toContainText("Calcul local");
  await sandbox.clearRequests();
  await importExams("Topographie · OG");
  await expect(map("OG")).toBeVisible();
  await expect(map("OD")).toBeVisible();
  expect(await localFilesOf(app, SOFT_WEARER.id)).toMatchObject([
    { data: { topoSources: { OD: SOFT_WEARER.fileId, OG: expect.stringMatching(/^local_/) } } },
  ]);
  expect(await sandbox.requests("POST", "/eyes/*")).toEqual([]);
});

test("a local file that comes from no platform file links to the site's home", async ({ app }) => {
  await signIn(app);
  const entry = { id: "local_1", kind: "saisie", createdAt: "2024-05-10T10:00:00.000Z", data: { eyes: [] } };
  await app.call("create_local_file", { ...entry, wearerId: WEARER_WITHOUT_FILE.id });
  await openWearer(app.page, WEARER_WITHOUT_FILE);
  const opened = await app.answerShell("open_url");
  await button(app.page, /^Orvane$/).click();
  await expect.poll(opened).toEqual([{ url: expect.stringMatching(/\/web\/$/) }]);
});

test("an over-refraction typed just before leaving the file, or the program, survives a restart", async ({
  app,
}) => {
  const sphere = (side: number) => app.page.getByLabel("sphère", { exact: true }).nth(side);
  await signInAndOpen(app, RIGID_WEARER);
  await chooseInMenu(app.page, "Nouveau", "Renouvellement");
  await sphere(0).fill("0,75");
  await timeLine(app.page)
    .getByRole("button", { name: /Dossier 1/ })
    .first()
    .dispatchEvent("click");
  await expect(consultationTitle(app.page)).toContainText("Dossier 1");
  await app.page.keyboard.press("Escape");
  await openWearer(app.page, RIGID_WEARER);
  await sphere(1).fill("-0,5");
  await app.restart();

  await signInAndOpen(app, RIGID_WEARER);
  await expect(sphere(0)).toHaveValue("+0,75");
  await expect(sphere(1)).toHaveValue("−0,50");
});

test("while one wearer's file is slow to load, the quick jump to another shows nothing of it", async ({
  app,
  sandbox,
}) => {
  await signIn(app);
  const { page } = app;
  await sandbox.inject({ method: "GET", path: "/eyes/eye-f2*", always: true, hold: true });
  await button(page, RIGID_WEARER.lastName).click();
  await expect(page.getByRole("status", { name: "Chargement du dossier" })).toBeVisible();
  await expect.poll(() => sandbox.requests("GET", "/eyes/eye-f2*")).not.toEqual([]);
  await app.screenshot("wearer-loading", [[1320, 860]]);

  await jumpTo(page, "zoe d'hay");
  await wearerShown(page, WEARER_WITHOUT_FILE);
  await sandbox.clearFaults();
  await app.call("get_file_details", { fileId: RIGID_WEARER.fileId });
  await expect(page.getByText("Aucun dossier pour ce porteur")).toBeVisible();
  await expect(timeLine(page)).toBeHidden();
  await app.screenshot("wearer-empty", [[1320, 860]]);

  await jumpTo(page, "Chloé");
  await wearerShown(page, SOFT_WEARER);
});

test("a wearer opened again shows the files seen last at once, and what takes the latest waits for the fresh list", async ({
  app,
  sandbox,
}) => {
  await openAgainWhileListed(app, sandbox);
  const { page } = app;
  const control = button(page, "Contrôler la lentille");
  await expect(control).toBeDisabled();
  await expect(control).toHaveAttribute("title", "La liste des dossiers se met à jour…");
  await expect(button(page, "Commander")).toBeDisabled();
  await button(page, /^Nouveau$/).click();
  await expect(page.getByRole("menuitem", { name: /^Renouvellement/ })).toBeDisabled();
  await page.keyboard.press("Escape");
  await app.screenshot("wearer-listed-again", [[1320, 860]]);

  await sandbox.release();
  await expect(control).toBeEnabled();
  await expect(button(page, "Commander")).toBeEnabled();
});

/** The platform's notes that hold this text. */
const notesOnPlatform = async (sandbox: Sandbox, text: string) =>
  Object.values((await sandbox.state()).notes).filter((note) => note.content === text);

test("a note being written on the file shown at once is added there, though the fresh list brings a newer file", async ({
  app,
  sandbox,
}) => {
  const text = "Lentille un peu serrée";
  const filedIn = async () => (await notesOnPlatform(sandbox, text)).map((note) => note.file);
  const latest = await openAgainWithNewerFile(app, sandbox);
  const drawer = await openNotes(app.page);
  await drawer.getByLabel("Nouvelle note").fill(text);
  await sandbox.release();
  await stillOnTheFileShown(app.page);
  await expect(drawer.getByText(/Le dossier affiché a changé/)).toHaveCount(0);
  await expect(drawer.getByLabel("Nouvelle note")).toHaveValue(text);

  await drawer.getByRole("button", { name: "Ajouter" }).click();
  await expect.poll(async () => (await filedIn()).length).toBe(1);
  expect(await filedIn()).not.toContain(latest);
});

test("a value being typed on the file shown at once goes into that file, though the fresh list brings a newer one", async ({
  app,
  sandbox,
}) => {
  await openAgainWithNewerFile(app, sandbox);
  const { page } = app;
  const card = eyeCard(page, "OD");
  await valueCell(card, "Sphère").click();
  await page.keyboard.type("-4,25");
  await sandbox.release();
  await stillOnTheFileShown(page);
  await page.keyboard.press("Enter");
  await expect(valueCell(card, "Sphère")).toHaveAccessibleName(/−4,25$/);
  await expect(page.locator("main h2").first()).not.toContainText("Dossier 2");
});

test("a note half written waits for its wearer while another wearer is open", async ({ app }) => {
  await signInAndOpen(app, RIGID_WEARER);
  const { page } = app;
  await (await openNotes(page)).getByLabel("Nouvelle note").fill("Larmes à revoir");
  await page.keyboard.press("Escape");
  for (const [wearer, typed] of [
    [SOFT_WEARER, ""],
    [RIGID_WEARER, "Larmes à revoir"],
  ] as const) {
    await jumpTo(page, `${wearer.lastName} ${wearer.firstName}`);
    await wearerShown(page, wearer);
    await expect((await openNotes(page)).getByLabel("Nouvelle note")).toHaveValue(typed);
    await page.keyboard.press("Escape");
  }
});

test("a note whose answer comes once another wearer is open says whose it is", async ({ app, sandbox }) => {
  await signInAndOpen(app, RIGID_WEARER);
  const { page } = app;
  await sandbox.inject({ method: "POST", path: "/files/*/notes", status: 503, hold: true });
  await writeNote(await openNotes(page), "Larmes à revoir");
  await expect.poll(async () => (await sandbox.requests("POST", "/files/*/notes")).length).toBe(1);
  await page.keyboard.press("Escape");
  await jumpTo(page, `${SOFT_WEARER.lastName} ${SOFT_WEARER.firstName}`);
  await wearerShown(page, SOFT_WEARER);
  await sandbox.release();
  await expect(app.toasts).toContainText(`Porteur : ${RIGID_WEARER.lastName} ${RIGID_WEARER.firstName}`);
  await app.screenshot("note-answered-on-another-wearer");
});

test("an edit whose note was deleted online, once the list has lost it, is kept in a new note", async ({
  app,
  sandbox,
}) => {
  await signInAndOpen(app, RIGID_WEARER);
  const drawer = await openNotes(app.page);
  const text = "Porteur de rigides depuis vingt ans. Larmes à revoir.";
  await drawer.getByRole("button", { name: "Modifier" }).first().click();
  await drawer.getByLabel("Texte de la note").fill(text);
  const [[id]] = Object.entries((await sandbox.state()).notes).filter(([, note]) =>
    String(note.content).startsWith("Porteur de rigides"),
  );
  await sandbox.patchState({ notes: { [id]: null } });
  // The deletion reaches the cache at the file's next synchronisation, and the list at the next change.
  await app.call("refresh_file_notes", { fileId: RIGID_WEARER.fileId });
  await writeNote(drawer, "Revoir en mars");
  await expect(drawer.getByLabel("Texte de la note")).toHaveCount(0);
  await expect(drawer.getByText(/La note que vous modifiiez n'est plus dans la liste/)).toBeVisible();
  await app.screenshot("notes-edit-gone");
  await drawer.getByRole("button", { name: "Recopier votre texte dans une nouvelle note" }).click();
  await expect(drawer.getByLabel("Nouvelle note")).toHaveValue(text);
});

test("a new calculation asked for while the wearer's files are read again starts from the file it was filled from, which the page stays on", async ({
  app,
  sandbox,
}) => {
  await openAgainWithNewerFile(app, sandbox);
  const { page } = app;
  await chooseInMenu(page, "Nouveau", "Nouveau calcul");
  const dialog = page.getByRole("dialog", { name: "Nouveau calcul" });
  // The follow-up's measures of the ortho-K eyes were taken through the cornea that the lens had moulded: they
  // are the first file's.
  await expect(dialog).toContainText(
    "Réfraction et kératométrie reprises du Dossier 1 · Suivi 3, et du Dossier 1 pour l'ortho-K (d'avant le traitement)",
  );
  await expect(dialog).toContainText("la kératométrie du Dossier 1 sera reprise");
  await app.screenshot("new-calculation-ortho-k-follow-up");
  const kFlat = await dialog.getByLabel("Kf OD").inputValue();
  expect(kFlat).not.toBe("");
  await sandbox.release();
  // The new file, which holds no measures, is listed; the page stays on the file the dialog was filled from.
  await stillOnTheFileShown(page);

  await pressExactly(page, "Continuer");
  await expect(page.getByRole("dialog", { name: "Nouveau calcul" })).toContainText(
    "Mesures du Dossier 1 · Suivi 3, et du Dossier 1 pour l'ortho-K",
  );
  await expect(eyeColumn(page, "OD").getByLabel("Kf (mm)")).toHaveValue(kFlat);
});

/** As `openAgainWhileListed`, with a file created meanwhile elsewhere, which the fresh list shows as the latest. */
async function openAgainWithNewerFile(app: AppWindow, sandbox: Sandbox): Promise<string> {
  let latest = "";
  await openAgainWhileListed(app, sandbox, async () => {
    ({ fileId: latest } = await app.call<{ fileId: string }>("new_file_and_import", {
      wearerId: ORTHO_K_CHILD.id,
      groups: [],
      refractionOd: {},
      refractionOg: {},
      lenses: {},
    }));
  });
  return latest;
}

/**
 * Once the fresh list is in, the file created meanwhile is listed, and the page is still on the file shown at
 * once, under whatever dialog or drawer is open.
 */
async function stillOnTheFileShown(page: Page) {
  const created = page.getByRole("button", { name: /Dossier 2 \d{4}$/, includeHidden: true });
  await expect(created).toHaveAttribute("aria-current", "false");
  await expect(page.locator("main h2").first()).toContainText("Suivi Orvane");
}

/** Opens the wearer again while the fresh list of their files is held back, after `meanwhile`. */
async function openAgainWhileListed(app: AppWindow, sandbox: Sandbox, meanwhile = async () => {}) {
  await signInAndOpen(app, ORTHO_K_CHILD);
  await app.goTo("Porteurs");
  await meanwhile();
  await sandbox.inject({ method: "GET", path: `/wearers/${ORTHO_K_CHILD.id}`, hold: true });
  await openWearerAgain(app.page);
}

async function openWearerAgain(page: Page) {
  const { lastName, firstName } = ORTHO_K_CHILD;
  await page.getByRole("button", { name: `${lastName} ${firstName}` }).click();
  await expect(consultationTitle(page)).toContainText("Suivi Orvane");
}

/** The ortho-K follow-up, ordered once, opened again from the order history while the wearer's files cannot be read. */
async function openUnlistedFollowUp(app: AppWindow, sandbox: Sandbox) {
  await signInAndOpen(app, ORTHO_K_CHILD);
  const { page } = app;
  await expect(consultationTitle(page)).toContainText("Suivi Orvane");
  await button(page, "Commander").click();
  await orderSheet(page).getByRole("button", { name: "Enregistrer la commande" }).click();
  await expect(app.toasts).toContainText("Commande enregistrée");
  await page.keyboard.press("Escape");

  await sandbox.inject({ method: "GET", path: `/wearers/${ORTHO_K_CHILD.id}`, always: true, status: 503 });
  await app.goTo("Historique");
  await page.getByTitle("Ouvrir le porteur et le dossier d'origine").click();
  await expect(app.toasts).toContainText("Dossiers indisponibles");
}

test("an ortho-K follow-up opened from the order history while the wearer's files cannot be read is not ordered on its moulded cornea", async ({
  app,
  sandbox,
}) => {
  await openUnlistedFollowUp(app, sandbox);
  const { page } = app;
  const sheet = orderSheet(page);
  // The bar of the scrolled page holds the file's actions too.
  await page.locator("main").hover();
  await page.mouse.wheel(0, 1200);
  const bar = page.getByRole("toolbar", { name: "Barre du porteur" });
  await bar.getByRole("button", { name: "Commander" }).click();
  const reason = "Dossiers du porteur non lus : la cornée d'avant l'ortho-K de ce dossier n'est pas connue.";
  await expectOrderHeld(sheet, reason, ["Enregistrer à nouveau", "Copier"]);
  await app.screenshot("order-sheet-unlisted");
});

test("an ortho-K follow-up shown while the wearer's files cannot be read keeps its title and actions, and its simulator says its lenses stand on the moulded cornea", async ({
  app,
  sandbox,
}) => {
  await openUnlistedFollowUp(app, sandbox);
  const { page } = app;
  // Its place among the wearer's files is not known, nor its date: neither is made up.
  await expect(consultationTitle(page)).toHaveText("Dossier Orvane");
  await expect(consultationTitle(page).getByRole("button")).toHaveCount(0);
  await expect(page.getByRole("main").getByRole("button", { name: "Commander" }).first()).toBeVisible();
  await app.screenshot("unlisted-file");

  await eyeCard(page, "OD").getByRole("button", { name: "Image fluo" }).click();
  const simulator = page.getByRole("dialog", { name: /^Image fluo/ });
  await expect(simulator).toContainText(
    "⚠ Lentilles proposées sur la cornée mesurée aujourd'hui, moulée par l'ortho-K : Dossiers du porteur non lus : la cornée d'avant l'ortho-K de ce dossier n'est pas connue.",
  );
  await app.screenshot("simulator-unlisted");
});

test("two parked wearers come back after a restart, on the file they were left on, even offline", async ({
  app,
  sandbox,
}) => {
  await signInAndOpen(app, ORTHO_K_CHILD);
  await timeLine(app.page)
    .getByRole("button", { name: /Dossier 1/ })
    .first()
    .click();
  await expect(consultationTitle(app.page)).toContainText("Dossier 1");
  await button(app.page, "Mettre de côté").click();
  await openWearer(app.page, SOFT_WEARER);
  await button(app.page, "Mettre de côté").click();
  await app.restart();

  await signInAndOpen(app, RIGID_WEARER);
  const { page } = app;
  await sandbox.setOffline(true);
  await parkedTabs(page)
    .getByTitle(/^Ouvrir Béranger Léa/)
    .click();
  await wearerShown(page, ORTHO_K_CHILD);
  await expect(consultationTitle(page)).toContainText("Dossier 1");
  await expect(page.getByText("Orvane injoignable : données en cache affichées")).toBeVisible();
  await expect(parkedTabs(page).getByTitle(/^Ouvrir/)).toHaveText([/Noël Chloé/, /Lefèvre François/]);
  await app.screenshot("wearer-parked");

  await parkedTabs(page).getByLabel("Retirer Noël Chloé").click();
  await app.goTo("Sources");
  await button(page, /En cours/).click();
  await page.getByRole("dialog", { name: "Dossiers mis de côté" }).getByText("Lefèvre").click();
  await wearerShown(page, RIGID_WEARER);
});

test("the wearer's notes open while their file cannot be read", async ({ app, sandbox }) => {
  await sandbox.inject({ method: "GET", path: "/files/f2", always: true, status: 503 });
  await signInAndOpen(app, RIGID_WEARER);
  await expect(app.page.getByText("Dossier indisponible")).toBeVisible();
  const drawer = await openNotes(app.page);
  await expect(drawer.getByRole("article")).toContainText(["Porteur de rigides depuis vingt ans"]);
  await expect(drawer.getByLabel("Nouvelle note")).toBeVisible();
  await app.screenshot("notes-unread-file");
});

test("a note written offline waits for its author while another fitter is signed in", async ({
  app,
  sandbox,
}) => {
  const text = "Écrite hors ligne par Camille";
  const onPlatform = async () => (await notesOnPlatform(sandbox, text)).map((note) => note.user);
  await signInAndOpen(app, SOFT_WEARER);
  await sandbox.setOffline(true);
  await writeNote(await openNotes(app.page), text);
  await expect(app.toasts).toContainText("Orvane injoignable");
  await sandbox.setOffline(false);

  // Her session ends without a sign-out, and the maker's staff signs in.
  await app.restart();
  await signIn(app, STAFF);
  await openWearer(app.page, SOFT_WEARER);
  const note = (await openNotes(app.page)).getByRole("article").filter({ hasText: text });
  await expect(note).toContainText("En attente de son auteur");
  await expect(note.getByRole("button")).toHaveCount(0);
  await app.screenshot("notes-of-another-fitter");
  await app.call("sync_pending_notes");
  expect(await onPlatform()).toEqual([]);

  // Sent at her sign-in, by the pages or by this call, whichever comes first.
  await signIn(app, OPTICIAN);
  await app.call("sync_pending_notes");
  await expect.poll(onPlatform).toEqual(["u1"]);
});

test("a file that cannot be read says why, and opens at the second try", async ({ app, sandbox }) => {
  await sandbox.inject({ method: "GET", path: "/files/f3", always: true, status: 404 });
  await signInAndOpen(app, SOFT_WEARER);
  await expect(app.page.getByText("Dossier indisponible")).toBeVisible();
  await sandbox.clearFaults();
  await button(app.page, "Réessayer").click();
  await expect(consultationTitle(app.page)).toContainText("Dossier 1");
});

test("a wearer opened again once the platform no longer takes the session shows their file as kept here, and says why", async ({
  app,
  sandbox,
}) => {
  await signInAndOpen(app, ORTHO_K_CHILD);
  const { page } = app;
  await expect(eyeCard(page, "OD").getByRole("img", { name: "Image fluo simulée" })).toBeVisible();
  await sandbox.expireAccessTokens();
  await app.goTo("Porteurs");
  await page.getByRole("button", { name: `${ORTHO_K_CHILD.lastName} ${ORTHO_K_CHILD.firstName}` }).click();
  await expect(
    page.getByText("Session expirée, veuillez vous reconnecter : données en cache affichées"),
  ).toBeVisible();
  await expect(consultationTitle(page)).toContainText("Suivi Orvane 3");
  await expect(valueCell(eyeCard(page, "OD"), "Kf")).toHaveText("8,38");
  await expect(page.getByText("Dossier indisponible")).toBeHidden();
  await expect(page.locator("aside").getByTitle(/Orvane/)).toHaveText("Session Orvane expirée");
  await app.screenshot("wearer-session-refused");
});

test("the platform's follow-up page is offered only for a file that holds a lens", async ({ app }) => {
  await signInAndOpen(app, UNFITTED_WEARER);
  await expect(button(app.page, /^Orvane$/)).toBeVisible();
  await expect(button(app.page, /^Suivi$/)).toBeHidden();
});

test("a search typed with another apostrophe finds the wearer, and one longer than any name says why it waits", async ({
  app,
}) => {
  await signIn(app);
  const { page } = app;
  const search = page.getByPlaceholder("Nom ou prénom d'un porteur");
  await search.fill("d\u2019haÿ");
  await expect(button(page, WEARER_WITHOUT_FILE.lastName)).toBeVisible();
  await search.fill("x".repeat(101));
  await expect(page.getByRole("alert")).toHaveText("Recherche trop longue (101 caractères : 100 au plus)");
  await expect(page.getByText("Aucun porteur trouvé")).toBeHidden();
  await app.screenshot("wearers-search-too-long");

  await search.fill("zoe d'hay");
  await page.keyboard.press("ArrowDown");
  await wearerShown(page, WEARER_WITHOUT_FILE);
  await page.keyboard.press("Control+k");
  await page.keyboard.insertText("y".repeat(101));
  await expect(page.getByRole("alert")).toHaveText("Recherche trop longue (101 caractères : 100 au plus)");
  await app.screenshot("quick-jump-too-long");
});
