import { appendFileSync, mkdirSync, rmSync } from "node:fs";
import { join } from "node:path";
import type { Locator } from "@playwright/test";
import { format } from "date-fns";
import type { AppWindow } from "./support/app-window";
import { expect, test } from "./support/fixtures";
import { pressExactly } from "./support/gestures";
import { importExams, onPlatform, watchFolder } from "./support/intake";
import { ORTHO_K_CHILD, RIGID_WEARER, signIn, WEARER_WITHOUT_FILE } from "./support/practice";
import { signInAndOpen } from "./support/wearer";

const WITH_PREVIEW = [
  ..."atlas ca200 casia2 easygraph keratograph medmont opd_scan orbscan pentacam".split(" "),
  ..."rexxam phoenix phoenix_bcs tms4 tms5 tms5_native tms_native visionix vx650".split(" "),
];
const WITHOUT_PREVIEW = ["keratron", "wam800"];

const patientsOf = ({ page }: AppWindow) => page.getByRole("list", { name: "Patients" }).getByRole("button");

const badgeOf = ({ page }: AppWindow) => page.getByTitle(/prête\(s\) à importer/);

/** The direction, 0 to 179°, in which a map's hue is the warmest halfway out. */
const steepAxisOf = (map: Locator) =>
  map.evaluate((canvas: HTMLCanvasElement) => {
    const centre = canvas.width / 2;
    const doubled = { x: 0, y: 0 };
    for (let angle = 0; angle < 2 * Math.PI; angle += Math.PI / 36) {
      const [x, y] = [centre * (1 + Math.cos(angle) / 2), centre * (1 - Math.sin(angle) / 2)];
      const [red, green, blue] = canvas.getContext("2d")?.getImageData(x, y, 1, 1).data ?? [];
      const warmth = Math.atan2((Math.sqrt(3) / 2) * (red - blue), green - (red + blue) / 2);
      doubled.x += warmth * Math.cos(2 * angle);
      doubled.y += warmth * Math.sin(2 * angle);
    }
    return (Math.atan2(doubled.y, doubled.x) * (90 / Math.PI) + 180) % 180;
  });

test("a folder of every instrument's exports is added, shown, filtered and found again", async ({
  app,
  sandbox,
}) => {
  const folder = join(app.home, "Exports du cabinet");
  for (const [rank, format] of [...WITH_PREVIEW, ...WITHOUT_PREVIEW].entries()) {
    const lastName = `MARTIN${String.fromCharCode(65 + rank)}`;
    await sandbox.writeExam(folder, { format, lastName, axis: 30, kFlat: 7.9, kSteep: 7.5 });
  }
  await signIn(app);
  let { page } = app;
  await app.goTo("Topographies");
  await expect(page.getByText("Aucune topographie à importer")).toBeVisible();
  await app.screenshot("no-exam");

  await page.getByRole("button", { name: "Voir les sources" }).click();
  await watchFolder(app, folder);
  await expect(page.getByRole("listitem").filter({ hasText: folder })).toContainText("20 examens");
  await expect(badgeOf(app)).toHaveText("20");

  await app.goTo("Topographies");
  await expect.poll(() => app.journal()).toContain("Aperçus des topographies : 18 lu(s), 2 en échec");
  expect(app.journal()).toContain("Scan : 2 dossier(s), 20 examen(s)");
  expect(app.journal()).not.toContain("MARTIN");
  await expect(patientsOf(app)).toHaveCount(20);
  await app.screenshot("instruments");
  for (const patient of await patientsOf(app).all()) {
    await patient.scrollIntoViewIfNeeded();
    await expect(patient.locator("canvas").or(patient.getByText("Sans aperçu"))).toBeVisible();
  }
  await expect(page.getByRole("img", { name: "Carte d'élévation OD" })).toHaveCount(0);
  const maps = await page.getByRole("img", { name: "Topographie OD" }).all();
  expect(maps).toHaveLength(WITH_PREVIEW.length);
  for (const map of maps) expect(await steepAxisOf(map)).toBeCloseTo(120, -1);

  await app.goTo("Compte");
  await page.getByLabel("Keratograph / Easygraph").check();
  await page.getByLabel("Tomey TMS-4 (fichier .TMS)").check();
  await expect(badgeOf(app)).toHaveText("3");

  page = await app.restart();
  await app.goTo("Topographies");
  await expect(patientsOf(app)).toHaveCount(3);
  await page.getByRole("searchbox").fill("easygraph");
  await expect(patientsOf(app)).toHaveCount(2);
});

test("a wearer's takes are ranked, compared and enlarged", async ({ app, sandbox }) => {
  const { lastName, firstName } = ORTHO_K_CHILD;
  const write = (side: "OD" | "OG", taken: string, kFlat = 7.8) =>
    sandbox.writeExam(app.desktop, { format: "medmont", lastName, firstName, side, taken, kFlat });
  await write("OD", "2025-03-07T10:00:00", 7.9);
  await write("OD", "2025-03-07T10:05:00");
  await write("OG", "2025-03-07T10:08:00");
  await write("OD", "2024-11-20T16:30:00");
  rmSync((await write("OG", "2025-03-07T10:10:00")).find((file) => file.endsWith(".hgt")) ?? "");
  await signIn(app);
  const { page } = app;
  await app.goTo("Topographies");
  await patientsOf(app).filter({ hasText: "Porteur connu" }).click();

  await expect(page.getByRole("heading", { level: 2 })).toHaveText([
    "Séance du 7 mars 2025",
    "Séance du 20 novembre 2024",
  ]);
  const best = page.getByRole("article").filter({ hasText: "Meilleure prise" });
  await expect(best).toHaveText([/OD.*10:05/, /OG.*10:08/]);
  await expect(page.getByText("Export incomplet. 2/3 fichiers")).toBeVisible();
  await app.screenshot("patient");

  await page.getByRole("button", { name: "Comparer les 2 prises" }).first().click();
  await expect(page.getByRole("dialog").getByRole("img", { name: "Topographie OD" })).toHaveCount(2);
  await app.screenshot("takes");
  await page.keyboard.press("Escape");

  await best.first().getByRole("button", { name: "Agrandir" }).click();
  const viewer = page.getByRole("dialog");
  const map = viewer.getByRole("img", { name: "Topographie OD" });
  expect(await steepAxisOf(map)).toBeCloseTo(90, -1);
  await map.hover();
  await expect(viewer.getByRole("status")).toHaveText(/^4[34],\d\d D/);
  await app.screenshot("viewer");
  await viewer.getByRole("radio", { name: "Élévation" }).click();
  await expect(viewer.getByText(/Sphère de réf/)).toBeVisible();
  await app.screenshot("elevation");

  await page.keyboard.press("Escape");
  await page.keyboard.press("Escape");
  await expect(patientsOf(app)).toHaveCount(1);
});

test("a folder that has gone is reported and removed, but the last one stays", async ({ app }) => {
  const share = join(app.home, "Serveur");
  mkdirSync(share);
  const page = await app.start();
  await app.call("set_scan_paths", { paths: [share, app.desktop] });
  rmSync(share, { recursive: true });
  await app.goTo("Sources");
  await page.getByRole("button", { name: "Actualiser" }).click();

  const folders = page.getByRole("list", { name: "Dossiers surveillés" }).getByRole("listitem");
  await expect(folders).toHaveText([/Dossier d'archive.*Dossier introuvable/, /Aucun examen/]);
  await app.screenshot("sources");
  await folders.first().getByRole("button", { name: "Retirer ce dossier" }).click();
  await app.screenshot("confirmation");
  await page.getByRole("alertdialog").getByRole("button", { name: "Retirer" }).click();
  await expect(folders).toHaveText([/Desktop.*Dossier d'archive/]);
  await expect(folders.getByRole("button")).toBeDisabled();
});

test("an exam without a birth date is listed under its name, and never taken for a dated namesake's", async ({
  app,
  sandbox,
}) => {
  // Zoé D'Haÿ, born 2012-09-08, has a dated exam of 2024; another Zoé D'Haÿ's exam of today gives no birth date.
  const { lastName, firstName } = WEARER_WITHOUT_FILE;
  await sandbox.writeExam(app.desktop, {
    format: "atlas",
    lastName,
    firstName,
    birthDate: "2012-09-08",
    taken: "2024-05-14T10:00:00",
  });
  const taken = format(new Date(), "yyyy-MM-dd'T'00:05:00");
  await sandbox.writeExam(app.desktop, { format: "medmont", lastName, firstName, taken });
  await signInAndOpen(app, WEARER_WITHOUT_FILE);
  const { page } = app;
  await pressExactly(page, "Nouveau calcul");

  const dialog = page.getByRole("dialog", { name: "Nouveau calcul" });
  const patients = dialog.getByRole("region", { name: /D'Haÿ/ });
  // The newest first.
  await expect(patients.getByRole("heading")).toHaveText([
    /Date de naissance inconnue/,
    /Né\(e\) le 08\/09\/2012/,
  ]);
  await expect(dialog.getByRole("button", { name: /^Choisie pour OD : Atlas/ })).toBeVisible();
  await expect(dialog.getByRole("button", { name: /^Choisie pour/ })).toHaveCount(1);
  await app.screenshot("undated-namesake");
});

test("an exam written again between its preview and its import is not imported", async ({ app, sandbox }) => {
  const { lastName, firstName } = RIGID_WEARER;
  const exams = [];
  for (const side of ["OD", "OG"] as const)
    exams.push(
      await sandbox.writeExam(app.desktop, {
        format: "atlas",
        lastName,
        firstName,
        side,
        birthDate: "1978-11-02",
      }),
    );
  await signIn(app);
  const { page } = app;
  const filesBefore = (await onPlatform(sandbox, firstName)).files;
  await importExams(app, lastName);
  await pressExactly(page, "Continuer");
  // The instrument writes the right eye's file again, under the same name.
  appendFileSync(exams[0][0], "\n");
  await pressExactly(page, "Créer sur Orvane");
  await expect(app.toasts).toContainText("La topographie OD a changé depuis son aperçu : relancez le scan");
  expect((await onPlatform(sandbox, firstName)).files).toEqual(filesBefore);
});
