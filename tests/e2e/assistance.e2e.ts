import { execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import { copyFileSync, existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import type { Page } from "@playwright/test";
import type { ConsultationEntry } from "@/domain/support";
import { type AppWindow, WINDOW_SIZES } from "./support/app-window";
import { answer, startDecentredControl } from "./support/controls";
import { expect, test } from "./support/fixtures";
import { press } from "./support/gestures";
import { albumOf, lookAt, tagAsFromPhone, writePhoto } from "./support/photos";
import { ORTHO_K_CHILD, RIGID_WEARER, SOFT_WEARER, signIn } from "./support/practice";
import type { Sandbox } from "./support/sandbox";
import { composeShare } from "./support/share";
import { chooseInMenu, openWearer, signInAndOpen, wearerShown } from "./support/wearer";

const CHUNKS = "/support/shares/*/files/*";
const CHUNK_BYTES = 4 * 2 ** 20;

interface HeldShare {
  status: string;
  payload: { message: string; consultations: ConsultationEntry[] };
  files: { clientId: string; kind: string; label: string; sha256: string; storedAt: string }[];
}

const sharesOf = async (sandbox: Sandbox) =>
  Object.values((await sandbox.state()).shares ?? {}) as unknown as HeldShare[];

/** What a share says of the right eye under one title, over all its consultations. */
const rowsOf = ({ payload }: HeldShare, title: string) =>
  payload.consultations
    .flatMap(({ eyes }) => eyes.OD?.sections ?? [])
    .filter((section) => section.title === title)
    .flatMap(({ rows }) => rows.map(({ label, value }) => `${label} : ${value}`));

const sidebarEntry = (page: Page, name: string) => page.locator("nav button", { hasText: name });

async function attach(app: AppWindow, fileId: string, name: string, bytes: Buffer, label = "") {
  const sourcePath = join(app.home, name);
  writeFileSync(sourcePath, bytes);
  expect(await app.call("add_attachment", { fileId, side: "OD", sourcePath, label })).toMatchObject({
    success: true,
  });
}

const video = (size: number) => Buffer.concat([Buffer.from("\0\0\0\x18ftypisom\0\0\0\0isommp42")], size);

test("a file is shared without the wearer's identity, and the answer comes back", async ({
  app,
  sandbox,
}) => {
  const control = await startDecentredControl(app, sandbox);
  const { page } = app;
  await expect(control.getByText("Décentré · axe 270°")).toBeVisible();
  await control.getByLabel("Nuits portées").fill("7");
  await answer(control, "Vision de loin", "Oui");
  await control.getByLabel("Zone centrale", { exact: true }).selectOption("Correcte");
  await press(control, "Appliquer à l'OD");
  await press(control, "Terminer le contrôle");
  await expect(control).toBeHidden();
  const photo = await writePhoto(app, "fluo.jpg");
  tagAsFromPhone(photo);
  await attach(app, "f1", "Béranger.jpg", readFileSync(photo), "Fluo de Léa");
  await attach(app, "f1", "film.mp4", video(100_000));
  await attach(
    app,
    "f1",
    "point.gif",
    Buffer.from("R0lGODlhAQABAIAAAAAAAP///ywAAAAAAQABAAACAUwAOw==", "base64"),
  );

  const dialog = await composeShare(page, "Léa Béranger voit des halos.");
  await dialog.getByRole("checkbox", { name: "Notes" }).check();
  await dialog.getByLabel("Lentille portée OD").selectOption({ index: 1 });
  await app.screenshot("share");
  await press(dialog, /^Partager/);
  await expect(app.toasts).toContainText("Dossier partagé · P-0001", { timeout: 60_000 });
  await expect(app.toasts).not.toContainText("Non joints");

  const [share] = await sharesOf(sandbox);
  expect(share).toMatchObject({ status: "new", payload: { message: "L. B. voit des halos." } });
  expect(new Set(share.files.map(({ kind }) => kind))).toEqual(
    new Set(["topo-map", "topo-points", "topo-diff", "fluo", "photo", "video"]),
  );
  expect(share.files.map(({ label }) => label)).toContain("Image fluo simulée (lentille optimisée)");
  expect(rowsOf(share, "Paramètres changés par l'optimisation")).toEqual([
    expect.stringMatching(/^P : \S+ → /),
  ]);
  const received = share.files.map(({ storedAt }) => readFileSync(storedAt));
  expect(received.map((bytes) => createHash("sha256").update(bytes).digest("hex"))).toEqual(
    share.files.map(({ sha256 }) => sha256),
  );
  const { wearers } = await sandbox.state();
  const everything = Buffer.concat([Buffer.from(JSON.stringify(share.payload)), ...received]);
  const secrets = ["Léa", "Béranger", String(wearers.w1.birthDate).slice(0, 10), app.home];
  expect(secrets.filter((secret) => everything.includes(secret))).toEqual([]);
  const photos = share.files.filter(({ kind }) => kind === "photo").map(({ storedAt }) => storedAt);
  expect(execFileSync("exiftool", ["-q", "-GPS:all", "-Make", ...photos]).toString()).toBe("");
  await expect.poll(() => existsSync(join(app.dataDir, "partage"))).toBe(false);
  keepPictures(share, "orthok");

  await expect(page.getByRole("button", { name: "Assistance · Envoyé" }).first()).toBeVisible();
  await app.screenshot("shared");
  await sandbox.answerSupportRequests();
  await app.goTo("Assistance");
  await expect(sidebarEntry(page, "Assistance")).toContainText("1");
  await app.screenshot("assistance");
  await press(page, "Lire la réponse");
  const thread = page.getByRole("dialog", { name: "Béranger Léa" });
  await expect(thread).toContainText("Paramètres proposés");
  await expect(sidebarEntry(page, "Assistance")).not.toContainText("1");

  // The service took the message, and its answer was lost: sending it again does not double it.
  await sandbox.inject({ path: "/support/shares/*/messages", loseAnswer: true });
  await thread.getByLabel("Ajouter un message").fill("Léa revient lundi.");
  await page.keyboard.press("Control+Enter");
  await expect(app.toasts).toContainText("Message non envoyé");
  await press(thread, "Envoyer le message");
  await expect(thread.getByRole("listitem").last()).toContainText("L. revient lundi.");
  await app.screenshot("thread");
  await press(thread, "Ouvrir le dossier");
  await wearerShown(page, ORTHO_K_CHILD);

  await press(page, "Assistance · Envoyé");
  await expect(thread.getByRole("listitem")).toHaveCount(3);
  await press(thread, "Retirer le partage");
  await press(page.getByRole("alertdialog"), "Retirer le partage");
  await expect(thread).toBeHidden();
  expect(await sharesOf(sandbox)).toMatchObject([{ status: "withdrawn" }]);
});

/** With the screenshots, to be looked at. */
function keepPictures({ files, payload }: HeldShare, name: string) {
  const folder = process.env.SCREENSHOTS;
  if (!folder) return;
  mkdirSync(folder, { recursive: true });
  writeFileSync(join(folder, `${name}.json`), JSON.stringify(payload, null, 1));
  for (const [place, { kind, storedAt }] of files.entries()) {
    if (/map|diff|fluo/.test(kind)) copyFileSync(storedAt, join(folder, `${name}-${kind}-${place}.png`));
  }
}

test("a scleral fitting and its control each go with their assessment and their photos", async ({
  app,
  sandbox,
}) => {
  await signInAndOpen(app, RIGID_WEARER);
  const { page } = app;
  const rightEye = (title: string) => page.getByRole("region", { name: new RegExp(`^${title}.*Œil droit`) });
  await app.answerShell("pick_files", [await writePhoto(app, "coupe.jpg")]);
  async function assess(clearance: string, shot: string) {
    await rightEye("Évaluation").getByLabel("Clairance centrale").fill(clearance);
    await press(albumOf(page, "OD"), shot);
    await expect(albumOf(page, "OD")).toContainText("1/6 photos");
  }

  await chooseInMenu(page, "Nouveau", "Adaptation VevUder");
  await rightEye("Mesures").getByLabel("DIV (mm)").fill("11,7");
  await press(page, /^Poser la/);
  // A lens is marked as ordered only with its sag.
  await rightEye("Lentille d'essai").getByLabel("Flèche (µm)", { exact: true }).fill("4500");
  await page.getByRole("tab", { name: "Évaluer" }).click();
  await assess("450", "Nasal");
  await app.screenshot("protocol");
  await press(rightEye("Conseils"), "Reprendre dans la commande");
  await press(page, "Marquer comme commandée");
  await press(page.getByRole("region", { name: "Bon de commande" }), "Nouveau contrôle");
  await expect(page.getByText(/Contrôle de la lentille commandée le/)).toBeVisible();
  await assess("280", "Temporal");

  const dialog = await composeShare(page, "Trop de voûte ?");
  await dialog.getByRole("radio", { name: "Tout l'historique" }).click();
  await app.screenshot("share-scleral");
  await press(dialog, /^Partager/);
  await expect(app.toasts).toContainText("Dossier partagé", { timeout: 60_000 });
  const [share] = await sharesOf(sandbox);
  keepPictures(share, "scleral");
  expect(share.payload).toMatchObject({ dossier: { kind: "vevuder" } });
  expect(rowsOf(share, "Évaluation VevUder")).toEqual([
    "Clairance centrale : 450 µm",
    "Clairance centrale : 280 µm",
  ]);
  const [fitting, control] = share.payload.consultations.slice(-2);
  expect(share.files.filter(({ kind }) => kind === "photo")).toMatchObject([
    { consultationId: fitting.id, label: expect.stringContaining("Nasal") },
    { consultationId: control.id, label: expect.stringContaining("Temporal") },
  ]);
});

test("the whole history goes with its orders, and with the name when it is asked for", async ({
  app,
  sandbox,
}) => {
  await signInAndOpen(app, SOFT_WEARER);
  const { page } = app;
  let dialog = await composeShare(page, "");
  await expect(dialog.getByRole("button", { name: "Partager" })).toBeDisabled();
  await expect(dialog.getByRole("radio", { name: "Tout l'historique" })).toBeDisabled();
  await page.keyboard.press("Escape");
  await press(page, "Commander");
  await press(page, "Enregistrer la commande");
  await expect(app.toasts).toContainText("Commande enregistrée");
  await page.keyboard.press("Escape");

  dialog = await composeShare(page, "Chloé est gênée.");
  // The toast of the order, still shown, lies over nothing of the dialog: neither its title, nor the question
  // being typed, nor its lines.
  for (const [width, height] of WINDOW_SIZES) {
    await page.setViewportSize({ width, height });
    expect(await app.coveredByToasts({ lines: true })).toEqual([]);
  }
  await expect(app.toasts).toContainText("Commande enregistrée");
  await dialog.getByRole("radio", { name: "Tout l'historique" }).click();
  await dialog.getByRole("radio", { name: "Noël Chloé" }).check();
  await expect(dialog.getByRole("checkbox", { name: "bon de commande" })).toBeChecked();
  await app.screenshot("history");
  await press(dialog, /^Partager/);
  await expect(app.toasts).toContainText("Dossier partagé");
  expect((await sharesOf(sandbox))[0].payload).toMatchObject({
    scope: "history",
    message: "Chloé est gênée.",
    wearer: { lastName: "Noël" },
    consultations: [
      { kind: "dossier" },
      { kind: "order", eyes: { OD: { sections: [{ title: "Lentille commandée" }] } } },
    ],
  });
});

test("a sending that is cut in its third file resumes with the missing bytes alone", async ({
  app,
  sandbox,
}) => {
  await signInAndOpen(app, SOFT_WEARER);
  for (const name of ["a", "b", "c"]) await attach(app, "f3", `${name}.mp4`, video(CHUNK_BYTES + 1000));
  await sandbox.inject({ path: CHUNKS, skip: 5, always: true, cut: true });

  const dialog = await composeShare(app.page, "Rotation ?");
  await press(dialog, /^Partager · 12 Mo/);
  await expect(dialog).toContainText("Envoi… 12 Mo sur 12 Mo");
  await app.page.keyboard.press("Escape");
  await app.screenshot("sending");
  await expect(dialog.getByRole("alert")).toContainText("Vidéo : Envoi interrompu", { timeout: 30_000 });
  await app.screenshot("interrupted");

  await sandbox.clearFaults();
  await sandbox.clearRequests();
  await press(dialog, "Reprendre l'envoi");
  await expect(app.toasts).toContainText("Dossier partagé");
  const shares = await sharesOf(sandbox);
  expect(shares).toHaveLength(1);
  expect(await sandbox.requests("PUT", CHUNKS)).toMatchObject([
    {
      path: expect.stringContaining(shares[0].files[2].clientId),
      query: { offset: String(CHUNK_BYTES) },
      headers: { "content-length": "1000" },
    },
  ]);
});

test("a cancel at any step leaves no share and tells of none", async ({ app, sandbox }) => {
  await signInAndOpen(app, SOFT_WEARER);
  await attach(app, "f3", "film.mp4", video(1000));
  const steps = [
    { method: "POST", path: "/support/shares" },
    { method: "PUT", path: CHUNKS },
    { method: "POST", path: "/support/shares/*/submit" },
  ];
  // A question longer than the support takes is kept whole, and waits for the fitter to shorten it.
  const long = await composeShare(app.page, "é".repeat(4001));
  await expect(long.getByLabel("Votre question")).toHaveValue("é".repeat(4001));
  await expect(long.getByRole("alert")).toHaveText(/^4.001 caractères : 4.000 au plus$/);
  await expect(long.getByRole("button", { name: /^Partager/ })).toBeDisabled();
  await app.screenshot("share-too-long");
  await press(long, "Annuler");
  for (const [done, { method, path }] of steps.entries()) {
    await sandbox.clearRequests();
    await sandbox.inject({ method, path, hold: true });
    const dialog = await composeShare(app.page, "Question");
    await press(dialog, /^Partager/);
    await expect.poll(() => sandbox.requests(method, path)).toHaveLength(1);
    await press(dialog, "Annuler l'envoi");
    await expect(dialog).toBeHidden();
    await sandbox.release();
    await expect
      .poll(async () => (await sharesOf(sandbox)).map(({ status }) => status))
      .toEqual(Array(done + 1).fill("withdrawn"));
  }
  await app.goTo("Assistance");
  await expect(app.page.getByText("Retiré", { exact: true })).toHaveCount(3);
  await expect(app.page.getByText("Dossier partagé ·")).toHaveCount(0);
});

test("a ticket's draft survives a restart and goes out with a screenshot", async ({ app, sandbox }) => {
  await signIn(app);
  await openWearer(app.page, SOFT_WEARER);
  await app.goTo("Tickets");
  await app.screenshot("tickets-empty");
  await press(app.page, "Nouveau ticket");
  await app.page.getByLabel("Titre").fill("La commande <b>oublie</b> l'OG");
  await press(app.page.getByRole("dialog"), "Envoyer");
  await expect(app.page.getByRole("alert")).toHaveText("Il manque la description.");
  await app.page.getByLabel("Description").fill("😀".repeat(5001));
  await expect(app.page.getByText(/^5.001 caractères : 5.000 au plus$/)).toBeVisible();
  await expect(app.page.getByRole("button", { name: "Envoyer", exact: true })).toBeDisabled();
  await app.screenshot("ticket-too-long");
  await app.page.getByLabel("Description").fill("Seul l'OD est repris.");
  await press(app.page, "Garder pour plus tard");

  const page = await app.restart();
  await signIn(app);
  await app.goTo("Tickets");
  await press(page, "Reprendre le brouillon");
  const dialog = page.getByRole("dialog");
  await dialog.locator("input[type=file]").setInputFiles([
    {
      name: "grand écran!.jpeg",
      mimeType: "image/jpeg",
      buffer: readFileSync(await writePhoto(app, "large.jpg", 4000, 3000)),
    },
    { name: "abîmée.png", mimeType: "image/png", buffer: Buffer.from("rien") },
  ]);
  await expect(dialog.getByRole("alert")).toHaveText("abîmée.png : Image illisible");
  await app.screenshot("ticket-new");
  await press(dialog, "Envoyer");
  await expect(app.toasts).toContainText("Ticket T-0001 envoyé");

  const [{ json: sent }] = await sandbox.requests("POST", "/support/api/tickets");
  expect(sent).toMatchObject({ severity: "annoying", screen: "Fiche porteur / dossier", fileRef: "f3" });
  const [shot] = (sent?.attachments ?? []) as { name: string; data: string }[];
  expect(shot.name).toMatch(/^grand écran\.(png|jpg)$/);
  expect(await lookAt(page, Buffer.from(shot.data, "base64"))).toMatchObject({ width: 2400, height: 1800 });
  await expect(page.getByRole("button", { name: "Nouveau ticket" })).toHaveCount(1);

  await sandbox.answerSupportRequests();
  await press(page, "Actualiser");
  await expect(sidebarEntry(page, "Tickets")).toContainText("1");
  await app.screenshot("tickets");
  await press(page, "Lire la réponse");
  await expect(dialog.getByRole("heading")).toContainText("<b>oublie</b>");
  await dialog.getByLabel("Ajouter un message").fill("Merci !");
  await press(dialog, "Envoyer le message");
  await expect(dialog.getByRole("listitem")).toHaveCount(2);
  await expect(sidebarEntry(page, "Tickets")).not.toContainText("1");
  await app.screenshot("ticket-thread");
});

test("a note kept from before notes were bounded goes cut with a mark, and the window says so", async ({
  app,
  sandbox,
}) => {
  const long = `Porteur de rigides depuis vingt ans. ${"Léger dessèchement à 3 h. ".repeat(180)}`;
  const { notes } = await sandbox.state();
  const [id] =
    Object.entries(notes).find(([, note]) => String(note.content).startsWith("Porteur de rigides")) ?? [];
  await sandbox.patchState({ notes: { [String(id)]: { content: long } } });
  await signInAndOpen(app, RIGID_WEARER);

  const dialog = await composeShare(app.page, "Dessèchement ?");
  await dialog.getByRole("checkbox", { name: "Notes" }).check();
  await expect(dialog.getByText(/^Une note de plus de 4.000 caractères part coupée à 4.000 :/)).toBeVisible();
  await app.screenshot("share-long-note", [
    [1320, 860],
    [1040, 680],
  ]);
  await press(dialog, /^Partager/);
  await expect(app.toasts).toContainText("Dossier partagé");
  const sent = (await sharesOf(sandbox))[0].payload.consultations.flatMap((entry) => entry.notes);
  expect(sent.map(({ text }) => text)).toContain(`${[...long].slice(0, 3999).join("")}…`);
});
