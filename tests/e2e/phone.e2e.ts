import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { expect, test } from "./support/fixtures";
import type { PhoneWindow } from "./support/phone";
import { writePhoto } from "./support/photos";
import { EYE_COLOURS, OPTICIAN, ORTHO_K_CHILD, RIGID_WEARER, withUnmadeBaseCurve } from "./support/practice";

test("the demonstration goes from a search to the studio, and back by a swipe", async ({
  phone,
  sandbox,
}) => {
  const page = await phone.startDemo();
  await expect(page.getByText("Démonstration · 7 porteurs")).toBeVisible();
  await phone.screenshot("list");
  await page.getByRole("searchbox").fill("ines val");
  await expect(page.getByRole("listitem")).toHaveText([/VALCOURT Inès11 ans · il y a 2 jours/]);
  await phone.press(/VALCOURT/);
  await expect(phone.button(/^OD VMXM/)).toContainText("AV 10/10");
  // The maker's plum for the right eye and steel for the left, as on the workstation.
  expect(await phone.eyeColours(".m-eye-tag")).toEqual(EYE_COLOURS);
  await phone.screenshot("wearer");
  await phone.press(/^Suivi 1/);
  await expect(phone.button(/^OD VMXM/)).toContainText("AV 8/10");
  await phone.press(/^Adaptation/);

  await phone.press(/^OD VMXM/);
  await expect(page.getByText("Inès VALCOURT · cornée mesurée")).toBeVisible();
  const [x, y] = await phone.centreOf(page.getByRole("img", { name: "Image fluo simulée" }));
  await phone.screenshot("studio");
  await phone.touch("touchStart", [x + 70, y]);
  await expect(page.getByRole("main").getByRole("status")).toHaveText(/^\d+ µm$/);
  await phone.touch("touchEnd");
  await phone.drag([
    [x, y],
    [x + 120, y],
  ]);
  await phone.press("Recentrer · 2,00 mm");

  const toggleSheet = () => phone.button("Optimiser").click({ position: { x: 50, y: 40 } });
  await toggleSheet();
  await page.getByRole("slider", { name: "Central" }).fill("0.1");
  await expect(phone.button("Optimisée")).toHaveAttribute("aria-pressed", "true");
  await phone.screenshot("optimise");
  await toggleSheet();

  await phone.press("Photo réelle");
  await phone.screenshot("capture");
  await phone.choosePhotos("Choisir dans la galerie", await writePhoto(phone, "fluo.jpg"));
  await expect(phone.button("Valider le calage")).toBeVisible();
  await phone.drag(
    [
      [x - 80, y],
      [x - 60, y],
    ],
    [
      [x + 80, y],
      [x + 60, y],
    ],
  );
  const canvas = page.getByRole("img", { name: "Image fluo simulée" });
  const picture = () => canvas.evaluate((drawn: HTMLCanvasElement) => drawn.toDataURL());
  const pinched = await picture();
  await canvas.dispatchEvent("wheel", { deltaY: 240 });
  await expect.poll(picture).not.toBe(pinched);
  await expect(phone.button("Comparer")).toBeDisabled();
  await phone.screenshot("align");
  await phone.press("Valider le calage");
  await expect(page.getByText(/^Faites glisser le volet/)).toBeVisible();
  await phone.screenshot("compare");

  await phone.drag([
    [30, 700],
    [300, 700],
  ]);
  await phone.press("Simulation");
  await phone.drag([
    [4, 700],
    [300, 700],
  ]);
  await expect(phone.page.getByTitle("Ouvrir la fiche porteur")).toBeVisible();
  await phone.press("Porteurs");
  await expect(page.getByRole("searchbox")).toHaveValue("ines val");
  expect(await sandbox.requests("GET", "*")).toEqual([]);
});

test("a child's treatment shows as a differential and as five pages", async ({ phone }) => {
  const page = await phone.startDemo();
  await phone.press(/VALCOURT/);
  await phone.press(/^OG Différentielle/);
  await phone.screenshot("topography");
  await phone.press(/^Adaptation/);
  await phone.press("Différentielle");
  await expect(phone.button(/^Adaptation/)).toBeDisabled();
  // That cornea was flattened by 2.8 D over a centred zone.
  await expect(page.getByRole("definition")).toHaveText([/^−2,(79|80|81) D$/, /^Ø 4,\d mm$/, /centrée/]);
  await phone.screenshot("differential");

  const map = page.getByRole("img", { name: "Carte différentielle OG" });
  const [x, y] = await phone.centreOf(map);
  await phone.drag(
    [
      [x - 40, y],
      [x - 80, y],
    ],
    [
      [x + 40, y],
      [x + 80, y],
    ],
  );
  await expect.poll(async () => (await map.boundingBox())?.width).toBeCloseTo(700, -1);
  await page.mouse.dblclick(x, y);
  await expect.poll(async () => (await map.boundingBox())?.width).toBe(350);
  await phone.press("Retour");

  await phone.press(/^Mode patient/);
  for (const [index, title] of [
    "Ta cornée en couleurs",
    "Faite sur mesure, posée au coucher",
    "La cornée prend doucement sa nouvelle forme",
    "Tu vois net toute la journée",
    "Ta cornée s'est aplatie de 3,1 dioptries",
  ].entries()) {
    if (index > 0) await phone.press("Suivant");
    await expect(page.getByRole("dialog").getByRole("heading")).toHaveText(title);
    await phone.screenshot(`patient-${index + 1}`);
  }
  await phone.press("Terminer");
  await expect(page.getByRole("dialog")).toBeHidden();
});

test("a wearer's files stand along the timeline by their rank, a lone file at its end", async ({ phone }) => {
  const page = await phone.startDemo();
  /** Where each file's node stands along the track between the first and the last place, from 0 to 1. */
  async function placesOf(wearer: RegExp) {
    await phone.press(wearer);
    const timeline = page.getByRole("group", { name: "Dossiers" });
    await timeline.click({ trial: true }); // Waits until the screen has stopped sliding.
    const track = await timeline.boundingBox();
    const nodes = await timeline.getByRole("button").evaluateAll((buttons) =>
      buttons.map((button) => {
        const { left, width } = button.getBoundingClientRect();
        return left + width / 2;
      }),
    );
    await phone.press("Retour");
    if (!track) throw new Error("No timeline");
    // A node is 92 pixels wide: the first place is at 46 pixels from the track's left, the last at 46 from its right.
    return nodes.map((centre) => Math.round(((centre - track.x - 46) / (track.width - 92)) * 100) / 100);
  }
  expect(await placesOf(/VALCOURT/)).toEqual([0, 0.5, 1]);
  expect(await placesOf(/DÉSORMIÈRE/)).toEqual([1]);
});

test("the express calculation gives a lens for each model, and its steppers keep to their bounds", async ({
  phone,
}) => {
  const page = await phone.startDemo();
  await phone.press("Calcul express");
  const result = page.getByRole("region", { name: "Résultat" });
  await phone.screenshot("express");
  // The default eye is myopic: the hyperopia model computes the lens of the same sphere, plus, and says so.
  await phone.press("VMXH");
  await expect(result).toContainText(
    "Calculée pour une sphère de +2,75 D : la VMXH corrige l'hypermétropie.",
  );
  await phone.screenshot("express-hyperopic");
  for (const [family, count] of [
    ["Ortho-K", 4],
    ["Rigide", 8],
  ] as const) {
    await phone.press(family);
    const models = page.getByRole("group", { name: "Modèle" }).getByRole("button");
    await expect(models).toHaveCount(count);
    for (const model of await models.all()) {
      await model.click();
      // On the default's nearly round cornea (Kf 7,80, Ks 7,68), Vantor TI's steep radius, Ks + 0,10 on its
      // step, would be flatter than its flat one: the lens would turn a quarter on the eye.
      if ((await model.textContent()) === "Vantor TI")
        await expect(result).toContainText("r'0 (7,80) doit être inférieur ou égal à r0 (7,75)");
      else await expect(result).toContainText(/^1ère lentille.*ØT \d/);
    }
  }
  await phone.screenshot("express-rigid");
  // The chips stay readable on the lightest family colour, the single-vision green.
  await phone.press("NERIO Vantor");
  await expect(result).toHaveCSS("background-color", "rgb(0, 135, 85)");
  await phone.screenshot("express-single-vision");
  // A steep cornea: the steep base curve comes below what the model is made in, named as its chip.
  await phone.press("Vantor TI");
  for (const [name, typed] of [
    ["Kf", "8"],
    ["Ks", "6,5"],
  ]) {
    await page.getByRole("textbox", { name }).fill(typed);
    await page.keyboard.press("Enter");
  }
  await expect(result).toHaveText(
    "La lentille calculée ne se fabrique pas ainsi : r'0 6,6 hors fabrication (de 6,9 à 8,9).",
  );
  await phone.screenshot("express-unmade");
  // Toric enough for Vantor TI's steep radius to stay the steeper one.
  await page.getByRole("textbox", { name: "Ks" }).fill("7,5");
  await page.keyboard.press("Enter");

  // A typed value beyond what the field takes stays as typed, and no lens stands for it.
  const kFlat = page.getByRole("textbox", { name: "Kf" });
  await kFlat.fill("25");
  await page.keyboard.press("Enter");
  await expect(kFlat).toHaveValue("25");
  await expect(result).toHaveText("Kf 25 : entre 6,50 et 9,00 mm");
  await phone.screenshot("express-refused");
  await kFlat.fill("7,8");
  await page.keyboard.press("Enter");
  await expect(result).toContainText(/^1ère lentille/);
  await page.getByRole("textbox", { name: "Ks" }).fill("8,4");
  await page.keyboard.press("Enter");
  await expect(result).toHaveText("Ks 8,4 : entre 6,50 et 7,80 mm");
  await page.getByRole("textbox", { name: "Ks" }).fill("7,79");
  await page.keyboard.press("Enter");
  for (const _ of [1, 2]) await phone.press("Ks plus");
  await expect(page.getByRole("textbox", { name: "Ks" })).toHaveValue("7,80");
  // A parabola is within the field's bounds, but no ortho-K lens is computed on it.
  await phone.press("Ortho-K");
  const eccentricity = page.getByRole("textbox", { name: "Excentricité" });
  await eccentricity.fill("1");
  await page.keyboard.press("Enter");
  await expect(result).toHaveText(
    "Excentricité 1,00 : hors de ce que le calcul de ce modèle accepte (Excentricité de 0,00 à 0,99).",
  );
  await phone.screenshot("express-eccentricity");
  await eccentricity.fill("0,99");
  await page.keyboard.press("Enter");
  await expect(result).toContainText(/^1ère lentille/);
  await phone.touch("touchStart", await phone.centreOf(phone.button("Sphère plus")));
  await expect(page.getByRole("textbox", { name: "Sphère" })).toHaveValue("+6,00", { timeout: 20_000 });
  await phone.touch("touchEnd");
  // A myopia lens is not made for a hyperope: the hyperopia model is, for a +2,00.
  await expect(result).toHaveText(
    /^La lentille calculée ne se fabrique pas ainsi : M −\d+,\d+ hors fabrication/,
  );
  await page.getByRole("textbox", { name: "Sphère" }).fill("2");
  await page.keyboard.press("Enter");
  await phone.press("VMXH");
  await expect(result).toContainText(/^1ère lentille/);
  await phone.press("Voir l'image fluo");
  await expect(page.getByText("Calcul express · kératométrie")).toBeVisible();
});

test("the studio says when a file's rigid lens has a base curve its model is not made in", async ({
  phone,
  sandbox,
}) => {
  await withUnmadeBaseCurve(sandbox);
  await phone.start();
  await phone.signIn();
  await phone.press("Continuer");
  await phone.press(new RegExp(`^${RIGID_WEARER.lastName.toUpperCase()} ${RIGID_WEARER.firstName}`, "i"));
  await phone.press(/^OD /);
  await phone.button("Optimiser").click({ position: { x: 50, y: 40 } });
  await expect(phone.page.getByRole("alert")).toHaveText(
    "Paramètres hors fabrication, à ne pas commander : r0 9,2 hors fabrication (de 6,9 à 8,9)",
  );
  await phone.screenshot("studio-unmade-base-curve");
});

test("a lens card reads its acuity whole, the pinhole reading with it", async ({ phone, sandbox }) => {
  await sandbox.patchState({
    eyes: { "eye-f2-right": { values: { monocularDistantVision: "monoyer:8/10 (sténopé : 10/10)" } } },
  });
  await phone.start();
  await phone.signIn();
  await phone.press("Continuer");
  await phone.press(new RegExp(`^${RIGID_WEARER.lastName.toUpperCase()} ${RIGID_WEARER.firstName}`, "i"));
  const acuity = phone.button(/^OD NERIO/).getByText(/^AV/);
  await expect(acuity).toHaveText("AV 8/10 (sténopé : 10/10)");
  // Nothing of it is cut off at the card's foot on a phone's width.
  expect(await acuity.evaluate((line) => line.scrollHeight - line.clientHeight)).toBe(0);
  await phone.screenshot("lens-card-pinhole");
});

const signInByForm = (phone: PhoneWindow, password = OPTICIAN.password) =>
  phone.signIn({ ...OPTICIAN, password });

// The phone here has no credential store: staying signed in cannot be kept, and the fitter is told so.
async function signInNotKept(phone: PhoneWindow): Promise<void> {
  await signInByForm(phone);
  await expect(
    phone.page.getByText(
      "Connecté, mais ce téléphone n'a pas pu garder le mot de passe : il sera demandé au prochain lancement.",
    ),
  ).toBeVisible();
  // Signed in already: the demo is no longer offered beside the session.
  await expect(phone.page.getByRole("button", { name: "Découvrir en mode démo" })).toBeHidden();
  await phone.screenshot("sign-in-not-kept");
  await phone.press("Continuer");
}

test("signed in, a card edited and closed at once survives a restart", async ({ phone }) => {
  async function openCard() {
    await signInNotKept(phone);
    await phone.press(new RegExp(`^${ORTHO_K_CHILD.lastName} ${ORTHO_K_CHILD.firstName}`));
    await expect(phone.page.getByRole("img", { name: /^Topographie/ })).toHaveCount(2);
    await phone.screenshot("platform-wearer");
    await phone.page.getByTitle("Ouvrir la fiche porteur").click();
  }

  await phone.start();
  await signInByForm(phone, "faux");
  await expect(phone.page.getByRole("alert")).toBeVisible();
  await phone.screenshot("sign-in");
  await openCard();
  expect(readFileSync(join(`${phone.dataDir}-phone`, "journal.log"), "utf8")).toMatch(
    / WARN orvane_veltra_lib::commands::auth: Identifiants non enregistres error="Erreur (stockage )?keychain: .+"/,
  );
  await phone.page.getByLabel("Téléphone").fill("06 39 98 00 01");
  await phone.press("OK");
  await phone.restart();

  await openCard();
  await expect(phone.page.getByLabel("Téléphone")).toHaveValue("06 39 98 00 01");
  const opened = await phone.answerShell("open_url");
  await phone.press("Appeler");
  await expect.poll(opened).toEqual([{ url: "tel:0639980001" }]);
  // A text that is no address is refused at its field, and no mail link is made of it.
  await phone.page.getByLabel("E-mail").fill("lea@orange");
  await phone.page.getByLabel("E-mail").blur();
  await expect(phone.page.getByText("Pas une adresse e-mail (nom@domaine.fr)")).toBeVisible();
  await expect(phone.button("E-mail")).toBeDisabled();
  await phone.screenshot("card-email-refused");
  await phone.page.getByLabel("E-mail").fill("lea@orange.fr");
  await phone.press("E-mail");
  await expect.poll(opened).toContainEqual({ url: "mailto:lea@orange.fr" });
  // A text longer than its field takes is held with its count, and not saved.
  const practitioner = phone.page.getByLabel("Praticien référent");
  await practitioner.fill("Dr ".repeat(67).concat("X"));
  await practitioner.blur();
  await expect(phone.page.getByText("202 caractères : 200 au plus")).toBeVisible();
  // While a field holds what it refused, the card does not say it is saved.
  const cardStatus = phone.page.getByRole("dialog").getByRole("status");
  const refusedStatus = "Valeur refusée, non enregistrée : corrigez-la ou effacez-la";
  await expect(cardStatus).toHaveText(refusedStatus);
  await phone.screenshot("card-practitioner-refused");
  await practitioner.fill("");
  await expect(cardStatus).toHaveText("✓ Enregistré sur ce téléphone");
  // A refraction beyond the desktop card's ranges stays on its field, with its reason, and is not saved.
  await phone.page.getByLabel("Sph OD").fill("35");
  await expect(phone.page.getByText("Sph OD 35 : entre −30,00 et +30,00")).toBeVisible();
  await expect(cardStatus).toHaveText(refusedStatus);
  await phone.screenshot("card-refused");
  await phone.page.getByLabel("Sph OD").fill("");
  await phone.press("Produits");
  await phone.press("Autre");
  const product = phone.page.getByLabel("Déprotéinisation : autre produit");
  await product.fill("é".repeat(121));
  await product.blur();
  await expect(phone.page.getByText("121 caractères : 120 au plus")).toBeVisible();
  await phone.screenshot("card-product-refused");
  await product.fill("");
  for (const tab of ["Informations", "Produits", "Historique"]) {
    await phone.press(tab);
    await phone.screenshot(`card-${tab}`);
  }
  await phone.press("OK");
  await phone.press("Ouvrir dans Orvane");
  await expect.poll(opened).toContainEqual({ url: phone.services.web_base });

  await phone.page.getByTitle("Ouvrir la fiche porteur").click();
  await phone.openLink("orvane://photos?u=ailleurs");
  await expect(phone.page.getByRole("dialog")).toBeHidden();
  await expect(phone.page.getByRole("alert")).toHaveText("Ce QR code n'est pas celui du poste Orvane.");

  await phone.press("Compte");
  await phone.screenshot("account");
  await phone.press("Se déconnecter");
  await expect(phone.button("Se connecter")).toBeVisible();
  await expect(phone.call("get_wearers_count")).rejects.toThrow(/not found/);
  expect(existsSync(join(`${phone.dataDir}-phone`, "orvane.db"))).toBe(true);
  expect(existsSync(phone.dataDir)).toBe(false);
});

test("signed in, a wearer read before a start is drawn from what the phone kept, then as Orvane gives them", async ({
  phone,
  sandbox,
}) => {
  const openChild = async () => {
    await phone.signIn();
    await phone.press("Continuer");
    await phone.press(new RegExp(`^${ORTHO_K_CHILD.lastName} ${ORTHO_K_CHILD.firstName}`));
  };
  const keratometry = (text: string) => phone.page.getByText(`K ${text} @ 175°`);
  await phone.start();
  await openChild();
  await expect(keratometry("7,80 / 7,68")).toBeVisible();
  await phone.restart();

  // Changed on the platform meanwhile, and read again slowly: the copy first, then what the platform gives.
  await sandbox.patchState({ eyes: { "eye-f1-right": { values: { kParameter: 7.9 } } } });
  for (const path of ["/wearers/w1", "/files/f1"]) await sandbox.inject({ method: "GET", path, hold: true });
  await openChild();
  await expect(keratometry("7,80 / 7,68")).toBeVisible();
  await phone.screenshot("wearer-kept");
  await sandbox.release();
  await expect(keratometry("7,90 / 7,68")).toBeVisible();
  await sandbox.clearFaults();
  await phone.restart();

  // Refused since: the file is not drawn from the copy.
  await sandbox.inject({ method: "GET", path: "/files/f1", status: 403, always: true });
  await openChild();
  await expect(phone.page.getByText("Dossier introuvable")).toBeVisible();
  await expect(phone.button(/^Mode patient/)).toBeHidden();
  await phone.screenshot("wearer-file-refused");
});

test("signed in, a wearer opened before a restart is drawn from what the phone kept while the platform is asked again", async ({
  phone,
  sandbox,
}) => {
  const row = new RegExp(`^${ORTHO_K_CHILD.lastName} ${ORTHO_K_CHILD.firstName}`);
  const topographies = () => phone.page.getByRole("img", { name: /^Topographie/ });
  const hero = () => phone.page.getByTitle("Ouvrir la fiche porteur");
  await phone.start();
  await signInNotKept(phone);
  await phone.press(row);
  await expect(topographies()).toHaveCount(2);
  await phone.restart();
  await signInNotKept(phone);

  // The platform renamed her meanwhile, and answers nothing of her until let go.
  await sandbox.patchState({ wearers: { [ORTHO_K_CHILD.id]: { lastName: "Béranger-Roux" } } });
  await sandbox.inject({ method: "GET", path: `/wearers/${ORTHO_K_CHILD.id}`, always: true, hold: true });
  await sandbox.inject({ method: "GET", path: "/files/*", always: true, hold: true });
  await sandbox.clearRequests();
  await phone.press(row);
  await expect(hero()).toContainText(/^LBBéranger Léa11 ans/);
  await expect(phone.button(/^OD VMXM/)).toBeVisible();
  await expect(phone.button(/^OG VMXM/)).toBeVisible();
  await expect(topographies()).toHaveCount(2);
  await phone.screenshot("kept-wearer");
  // The press's read serves the screen: she is asked for once.
  expect(await sandbox.requests("GET", `/wearers/${ORTHO_K_CHILD.id}`)).toHaveLength(1);

  await sandbox.clearFaults();
  await expect(hero()).toContainText(/^LBBéranger-Roux Léa11 ans/);
  await expect(topographies()).toHaveCount(2);
  await phone.press(/^OD VMXM/);
  await expect(phone.page.getByText("Léa Béranger-Roux · cornée mesurée")).toBeVisible();
});
