import { readdirSync } from "node:fs";
import { join } from "node:path";
import { format } from "date-fns";
import type { AppWindow } from "./support/app-window";
import { eyeCard } from "./support/eye-card";
import { expect, test } from "./support/fixtures";
import { fill, pressExactly } from "./support/gestures";
import { chooseFamily, importExams, onPlatform } from "./support/intake";
import { ORTHO_K_CHILD, RIGID_WEARER, STAFF, signIn, WEARER_WITHOUT_FILE } from "./support/practice";
import type { Exam, Sandbox } from "./support/sandbox";
import { chooseInMenu, consultationTitle, signInAndOpen, timeLine, wearerShown } from "./support/wearer";

const ADULT = { lastName: "Garnier", firstName: "Maud", birthDate: "1990-04-09" };
const CHILD = { lastName: "Garnier", firstName: "Tom", birthDate: `${new Date().getFullYear() - 10}-04-09` };

/** The left eye's cornea this much flatter than the right one's, mm: an exam filed on the other eye shows. */
const LEFT_FLATTER = 0.3;

const leftCornea = ({ kFlat, kSteep }: Pick<Exam, "kFlat" | "kSteep">) =>
  kFlat === undefined || kSteep === undefined
    ? {}
    : { kFlat: kFlat + LEFT_FLATTER, kSteep: kSteep + LEFT_FLATTER };

/** The mean radius of a map's first ring, mm, from the curvatures in dioptres that the platform keeps. */
function centralRadius({ points }: Record<string, unknown>): number {
  const all = JSON.parse(`${points}`) as { r: number; c: number }[];
  const ring = all.filter(({ r }) => r === 0);
  return 337.5 / (ring.reduce((sum, { c }) => sum + c, 0) / ring.length);
}

async function writeTakes({ desktop }: AppWindow, sandbox: Sandbox, exam: Partial<Exam>, takes = 1) {
  for (const side of ["OD", "OG"] as const) {
    for (let take = 1; take <= takes; take++)
      await sandbox.writeExam(desktop, {
        format: "atlas",
        side,
        taken: `2026-03-07T10:0${take}:00`,
        ...exam,
        ...(side === "OG" && leftCornea(exam)),
      });
  }
}

const archived = ({ desktop }: AppWindow) =>
  readdirSync(join(desktop, "Topographies_Importees"), { recursive: true }).filter((name) =>
    /\.csv$/i.test(`${name}`),
  );

for (const { who, person, cornea, family, model } of [
  {
    who: "an adult",
    person: ADULT,
    cornea: { kFlat: 7.9, kSteep: 7.8 },
    family: "Rigide",
    model: /^lens:rigid:/,
  },
  {
    who: "a toric child",
    person: CHILD,
    cornea: { kFlat: 8, kSteep: 7.55 },
    family: "Ortho-K",
    model: /:orthok:vmxt$/,
  },
]) {
  test(`the exams of ${who} become a wearer, a file and lenses on the platform`, async ({ app, sandbox }) => {
    await writeTakes(app, sandbox, { ...person, ...cornea }, 2);
    await signIn(app);
    const { page } = app;
    await importExams(app, person.lastName);
    await expect(page.getByRole("dialog")).toContainText("sur ces 2 topographies");
    await fill(page, { "Sph OD": "-2,5", "Sph OG": "−1.75", "DIV 30° OD": "11,8", "DIV 30° OG": "11,8" });
    await app.screenshot("new-wearer-exams");
    await pressExactly(page, "Créer et calculer");

    await chooseFamily(page, family);
    // This instrument exports no eccentricity.
    for (const field of await page.getByRole("dialog").getByLabel("e plat").all()) await field.fill("0,55");
    if (person === CHILD) {
      for (const choice of await page.getByRole("dialog").getByLabel("Modèle").all())
        await choice.selectOption("lens:orthok:vmxt");
    }
    await expect(page.getByRole("region", { name: "Lentille calculée" })).toHaveCount(2);
    await pressExactly(page, "Créer sur Orvane");
    await expect(app.toasts).toContainText("Nouveau dossier créé");
    await wearerShown(page, person);
    await expect(consultationTitle(page)).toContainText("Dossier 1");
    await app.screenshot("first-file");

    const sent = await onPlatform(sandbox, person.firstName);
    expect(sent).toMatchObject({
      wearer: { birthDate: person.birthDate },
      eyes: [
        {
          sphere: -2.5,
          eccentricity: 0.55,
          kParameter: expect.closeTo(cornea.kFlat, 2),
          steepKParameter: expect.closeTo(cornea.kSteep, 2),
        },
        {
          sphere: -1.75,
          kParameter: expect.closeTo(cornea.kFlat + LEFT_FLATTER, 2),
          steepKParameter: expect.closeTo(cornea.kSteep + LEFT_FLATTER, 2),
        },
      ],
      lenses: [{ model: expect.stringMatching(model) }, { model: expect.stringMatching(model) }],
      notes: [],
    });
    expect([sent.files.length, sent.topographies.length, archived(app).length]).toEqual([1, 2, 2]);
    // Each eye's map is its own exam's: the left one is flatter by as much as its cornea.
    const [right, left] = sent.topographies.map(centralRadius);
    expect(left - right).toBeCloseTo(LEFT_FLATTER, 1);
  });
}

test("an exam that the platform refuses keeps its error and stays available", async ({ app, sandbox }) => {
  await writeTakes(app, sandbox, { ...RIGID_WEARER, birthDate: "1978-11-02" });
  await sandbox.inject({ method: "POST", path: "/eyes/*-left/topographies", always: true, status: 422 });
  await signIn(app);
  const { page } = app;
  await importExams(app, RIGID_WEARER.lastName);
  await expect(page.getByRole("dialog", { name: "Nouveau calcul" })).toContainText(
    "prise dans les topographies",
  );
  await pressExactly(page, "Continuer");
  await pressExactly(page, "Créer sur Orvane");
  await expect(app.toasts).toContainText(/avec des réserves.*Topographie OG : /s);

  await wearerShown(page, RIGID_WEARER);
  await chooseInMenu(page, "Nouveau", "Nouveau calcul");
  await expect(page.getByRole("dialog").getByText("Prise dans la topographie choisie.")).toHaveCount(1);
  await expect(page.getByLabel("Kf OD")).toBeVisible();
});

test("a stored calculation is sent once, and what the platform made of it is told", async ({
  app,
  sandbox,
}) => {
  await signInAndOpen(app, WEARER_WITHOUT_FILE);
  const { page } = app;
  await pressExactly(page, "Nouveau calcul");
  for (const side of ["OD", "OG"])
    await fill(page, {
      [`Sph ${side}`]: "-3",
      [`DIV 30° ${side}`]: "11,8",
      [`Kf ${side}`]: "7,9",
      [`Ks ${side}`]: "7,8",
      [`Excentricité méridien plat ${side}`]: "0,5",
    });
  await pressExactly(page, "Continuer");
  await chooseFamily(page, "Rigide");
  await page.getByLabel("Créer le dossier sur Orvane").uncheck();
  await pressExactly(page, "Créer le calcul local");
  await expect(consultationTitle(page)).toContainText("Calcul local");

  await sandbox.forceLensParameter("lens:param:totalDiameter", 8.8);
  await sandbox.inject({ method: "PUT", path: "/lenses/*-left", always: true, status: 422 });
  await chooseInMenu(page, "Envoyer", "Sur Orvane");
  await expect(page.getByText("les lentilles de ce calcul (OD et OG)")).toBeVisible();
  await pressExactly(page, "Créer sur Orvane");
  await expect(app.toasts).toContainText(/Lentille OD relue avec des écarts.*Lentille OG non enregistrée/s);
  await app.screenshot("reservations");
  const { files, notes } = await onPlatform(sandbox, WEARER_WITHOUT_FILE.firstName);
  expect(files).toHaveLength(1);
  expect(notes).toMatchObject([
    { content: expect.stringContaining("OD et OG : kératométrie saisie au clavier") },
  ]);

  await timeLine(page).getByRole("button", { name: "Calcul local" }).first().click();
  await expect(page.getByRole("button", { name: "Envoyé · Dossier 1" }).first()).toBeVisible();
  await page.getByRole("button", { name: "Envoyer", exact: true }).first().click();
  await expect(page.getByRole("menuitem", { name: /^Au prescripteur/ })).toBeVisible();
  await expect(page.getByRole("menuitem", { name: /^Sur Orvane/ })).toBeHidden();
});

test("a refused creation keeps its draft, and typed measures get a file", async ({ app, sandbox }) => {
  await signIn(app);
  const { page } = app;
  await pressExactly(page, "Nouveau porteur");
  for (const text of ["d'arc", "jean-pierre", "05031980"]) {
    await page.keyboard.type(text);
    await page.keyboard.press("Tab");
  }
  await fill(page, { "Sph OD": "-2,5", "Cyl OD": "+1,25" });
  // A cylinder is filed with its axis, never one taken for it.
  const dialog = page.getByRole("dialog", { name: "Nouveau porteur" });
  await expect(dialog.getByText("OD : Axe manquant pour le Cyl +1,25")).toBeVisible();
  await expect(dialog.getByRole("button", { name: "Créer le porteur" })).toBeDisabled();
  await app.screenshot("new-wearer-axis-missing");
  await fill(page, { "Axe OD": "20" });
  await app.screenshot("new-wearer");
  await sandbox.inject({ method: "POST", path: "/users/*/wearers", status: 503 });
  await pressExactly(page, "Créer le porteur");
  await expect(app.toasts).toContainText("Création du porteur impossible");

  await sandbox.inject({ method: "POST", path: "/wearers/*/files", hold: true });
  await pressExactly(page, "Créer le porteur");
  await expect(page.getByText("Création du dossier…")).toBeVisible();
  await page.keyboard.press("Escape");
  await app.screenshot("creating");
  await sandbox.release();
  await expect(page.getByText("Porteur créé !")).toBeVisible();
  await wearerShown(page, { lastName: "D'Arc", firstName: "Jean-Pierre" });
  expect(await onPlatform(sandbox, "Jean-Pierre")).toMatchObject({
    wearer: { lastName: "D'Arc", birthDate: "1980-03-05" },
    // −2,50 (+1,25) 20° typed, filed as the minus cylinder the platform keeps: −1,25 (−1,25) 110°.
    eyes: [{ sphere: -1.25, cylinder: -1.25, refractionAxis: 110 }, {}],
  });
});

test("a new wearer is not created with a value that a field refuses", async ({ app, sandbox }) => {
  await signIn(app);
  const { page } = app;
  await pressExactly(page, "Nouveau porteur");
  for (const text of ["martin", "léo", "32132012"]) {
    await page.keyboard.type(text);
    await page.keyboard.press("Tab");
  }
  const dialog = page.getByRole("dialog", { name: "Nouveau porteur" });
  const calculate = dialog.getByRole("button", { name: "Créer et calculer" });
  await expect(dialog.getByText("Date de naissance impossible : 32/13/2012")).toBeVisible();
  await expect(calculate).toHaveAttribute("title", "Date de naissance impossible : 32/13/2012");
  await app.screenshot("new-wearer-birth-refused");
  await fill(page, { Jour: "12", Mois: "03", Nom: "Martin <Léo>" });
  await expect(calculate).toHaveAttribute("title", "Nom : les signes < et > ne sont pas acceptés");
  await app.screenshot("new-wearer-name-refused");
  await fill(page, { Nom: "Martin" });
  await page.getByLabel("Cyl OD").click();
  await page.keyboard.type("-99");
  await page.keyboard.press("Tab");
  await expect(calculate).toHaveAttribute("title", "Cyl OD −99,00 : entre −10,00 et +10,00");
  for (const name of ["Créer et calculer", "Créer le porteur", "Créer et saisir les lentilles"])
    await expect(dialog.getByRole("button", { name })).toBeDisabled();
  await app.screenshot("new-wearer-refused");

  // The core keeps no iris beyond 15 mm: the field says so before anything is created.
  await fill(page, { "Cyl OD": "-0,75", "Axe OD": "180", "DIV 30° OD": "15,5" });
  await expect(calculate).toHaveAttribute("title", "DIV 30° OD 15,5 : entre 8,0 et 15,0");
  await expect(dialog.getByText("Entre 8,0 et 15,0", { exact: true })).toBeVisible();
  await app.screenshot("new-wearer-iris-refused");
  await fill(page, { "DIV 30° OD": "" });
  await pressExactly(page, "Créer le porteur");
  await expect(page.getByText("Porteur créé !")).toBeVisible();
  expect(await onPlatform(sandbox, "Léo")).toMatchObject({
    wearer: { lastName: "Martin", birthDate: "2012-03-12" },
    eyes: [{ cylinder: -0.75, refractionAxis: 180 }, {}],
  });
});

test("the maker's staff must choose the client's account", async ({ app, sandbox }) => {
  await writeTakes(app, sandbox, ADULT);
  await signIn(app, STAFF);
  const { page } = app;
  await importExams(app, ADULT.lastName);
  await expect(app.toasts).toContainText("Importez depuis la fiche du porteur");

  await app.goTo("Porteurs");
  await pressExactly(page, "Nouveau porteur");
  await fill(page, { Nom: ADULT.lastName, Prénom: ADULT.firstName });
  const calculate = page.getByRole("button", { name: "Créer et calculer" });
  await expect(calculate).toBeDisabled();
  await expect(calculate).toHaveAttribute("title", "Choisissez le compte client du porteur");

  await page.getByLabel("Compte client").pressSequentially("halles");
  const account = page.getByRole("button", { name: /Lunetterie des Halles n°/ });
  await account.waitFor();
  await app.screenshot("account-search");
  await account.click();
  expect((await sandbox.requests("GET", "/accounts")).map(({ query }) => query.q)).toEqual(["halles"]);
  await pressExactly(page, "Créer et saisir les lentilles");
  await expect(page.getByRole("dialog", { name: /^Saisie libre/ })).toBeVisible();
  expect(await onPlatform(sandbox, ADULT.firstName)).toMatchObject({ wearer: { account: "a2" }, files: [] });
});

test("a scan that ends late proposes its exams, but not over a draft that was edited", async ({
  app,
  sandbox,
}) => {
  await signInAndOpen(app, WEARER_WITHOUT_FILE);
  const { page } = app;
  await writeTakes(app, sandbox, { ...WEARER_WITHOUT_FILE, birthDate: "2012-09-08" });
  const scanning = await page.evaluateHandle(() => {
    const bridge = window.veltra;
    const real = bridge?.callCore;
    const gate = { open() {} };
    const opened = new Promise<void>((resolve) => Object.assign(gate, { open: resolve }));
    if (bridge && real)
      bridge.callCore = (call) => (call.includes("scan_folder") ? opened.then(() => real(call)) : real(call));
    return gate;
  });
  const taken = page.getByText("Prise dans la topographie choisie.");
  await pressExactly(page, "Nouveau calcul");
  await fill(page, { "Sph OD": "-4" });
  await scanning.evaluate((gate) => gate.open());
  await expect(page.getByRole("dialog").locator("canvas")).toHaveCount(2);
  await expect(page.getByLabel("Sph OD")).toHaveValue(/4/);
  await expect(taken).toHaveCount(0);

  await pressExactly(page, "Annuler");
  await pressExactly(page, "Nouveau calcul");
  await expect(taken).toHaveCount(2);
});

test("a new calculation does not go on with a plus cylinder whose filed sphere would pass ±30", async ({
  app,
}) => {
  await signInAndOpen(app, WEARER_WITHOUT_FILE);
  const { page } = app;
  await pressExactly(page, "Nouveau calcul");
  await fill(page, { "Sph OD": "29", "Cyl OD": "5", "Axe OD": "90" });
  const reason =
    "OD : Sph +29,00 et Cyl +5,00 s'enregistrent transposés en +34,00 (−5,00) : la sphère doit rester entre −30,00 et +30,00.";
  const dialog = page.getByRole("dialog", { name: "Nouveau calcul" });
  await expect(dialog.getByText(reason)).toBeVisible();
  const next = dialog.getByRole("button", { name: "Continuer" });
  await expect(next).toBeDisabled();
  await expect(next).toHaveAttribute("title", reason);
  await app.screenshot("new-calculation-transposed-refused");
  await fill(page, { "Sph OD": "25" });
  await expect(next).toBeEnabled();
});

test("an ortho-K wearer's new exam of one eye is said to be of the moulded cornea, and the other eye's measures are those of the file shown", async ({
  app,
  sandbox,
}) => {
  const { lastName, firstName } = ORTHO_K_CHILD;
  await sandbox.writeExam(app.desktop, {
    format: "atlas",
    side: "OD",
    lastName,
    firstName,
    birthDate: "2015-03-14",
    moulding: 3,
  });
  await signInAndOpen(app, ORTHO_K_CHILD);
  const { page } = app;
  await app.goTo("Topographies");
  await page.getByRole("list", { name: "Patients" }).getByRole("button", { name: lastName }).click();
  await pressExactly(page, "Importer");
  await pressExactly(page, "Continuer");

  // The follow-up on screen took the untreated cornea of the series' first file for its ortho-K eyes.
  const dialog = page.getByRole("dialog", { name: "Nouveau calcul" });
  await expect(dialog).toContainText("Topographies lues sur ce poste, kératométrie du Dossier 1 (OG)");
  const moulded = dialog.getByText(/^⚠ Œil porteur d'ortho-K : cette topographie mesure la cornée modelée/);
  await expect(moulded).toHaveCount(1);
  await expect(dialog.getByRole("region", { name: "Œil droit" })).toContainText("cornée modelée");
  // This instrument exports no eccentricity.
  await dialog.getByLabel("e plat OD").fill("0,5");
  await app.screenshot("new-calculation-moulded-cornea");
  await pressExactly(page, "Créer sur Orvane");
  await expect(app.toasts).toContainText("Nouveau dossier créé");

  const first = (await sandbox.state()).files[ORTHO_K_CHILD.fileId];
  const sent = await onPlatform(sandbox, firstName);
  expect(sent.notes.map(({ content }) => content)).toEqual([
    `Calcul fait dans Orvane Veltra. OG : mesures reprises du dossier du ${format(new Date(`${first.createdAt}`), "dd/MM/yyyy")}, qui porte la topographie.`,
  ]);
  expect(sent.eyes[1]).toMatchObject({ kParameter: 7.83, steepKParameter: 7.72 });
  await expect(eyeCard(page, "OG").getByRole("img", { name: "Topographie OG" })).toBeVisible();
});
