import { WINDOW_SIZES } from "./support/app-window";
import { expect, test } from "./support/fixtures";
import { typeIntoEmptied } from "./support/gestures";
import { RIGID_WEARER } from "./support/practice";
import { chooseInMenu, openWearer, signInAndOpen, timeLine } from "./support/wearer";

interface StoredDates {
  orderedAt: string | null;
  eyes: Record<"OD" | "OG", { orderedAt?: string | null }>;
}

const ORDERED =
  "VevUder Ø 17,0 oblate · flèche 4800 / 5100 µm (Double flèche 300) · APS H Standard / V Plat 3 · Sph −3,50 · Boston XO2";

test("a scleral fitting goes from the iris diameter to the copied order and its control", async ({
  app,
  sandbox,
}) => {
  await signInAndOpen(app, RIGID_WEARER);
  const { page } = app;
  const copied = await app.answerShell("write_clipboard");
  const rightEye = (title: string) => page.getByRole("region", { name: new RegExp(`^${title}.*Œil droit`) });
  const step = (name: string) => page.getByRole("tab", { name });
  await chooseInMenu(page, "Nouveau", "Adaptation VevUder");
  // Its toast lies over nothing of the page that the fitter may press or must read.
  await expect(app.toasts).toContainText("Adaptation VevUder créée");
  for (const [width, height] of WINDOW_SIZES) {
    await page.setViewportSize({ width, height });
    await expect(rightEye("Lentille conseillée")).toBeVisible();
    expect(await app.coveredByToasts()).toEqual([]);
  }

  await expect(rightEye("Mesures")).toContainText(/Topographie : flèche \d+ µm/);
  await rightEye("Mesures").getByLabel("DIV (mm)").fill("11,7");
  await rightEye("Mesures").getByLabel("Indication").selectOption("Greffe de cornée");
  await rightEye("Mesures").getByLabel("Flèche OCT").fill("4200");
  await expect(rightEye("Lentille conseillée")).toContainText("Flèche de départ estimée : 4500 µm");
  // Under a lens of 3200 to 6700 µm, the largest range that is made, 300 µm above the eye.
  await rightEye("Mesures").getByLabel("Flèche OCT").fill("999999");
  await expect(rightEye("Mesures").getByText("Entre 2900 et 6400 µm")).toBeVisible();
  await expect(rightEye("Lentille conseillée")).not.toContainText("OCT");
  await rightEye("Mesures").getByLabel("Flèche OCT").fill("4200");
  await page.getByRole("button", { name: "Poser la 16.0 Z14" }).click();
  await app.screenshot("scleral-choose");

  await step("Évaluer").click();
  // A refused value is never stored: back on this step, the field shows what the record holds.
  await rightEye("Évaluation").getByLabel("Port par jour (h)").fill("30");
  await rightEye("Évaluation").getByLabel("Rotation des repères (°)").fill("120");
  await expect(page.getByText("Non enregistré")).toBeVisible();
  await expect(rightEye("Évaluation").getByText("Entre 0 et 24")).toBeVisible();
  // A 16 mm lens of unknown sag stands no higher than the deepest one made, and is worn for at most a day.
  await rightEye("Évaluation").getByLabel("Clairance centrale").fill("99999");
  await rightEye("Évaluation").getByLabel("Portée depuis (min)").fill("99999");
  await expect(rightEye("Évaluation").getByText("Entre 0 et 6700")).toBeVisible();
  await expect(rightEye("Évaluation").getByText("Entre 0 et 1440")).toBeVisible();
  const take = rightEye("Conseils").getByRole("button", { name: /^(Reprendre dans la commande|Poser la)/ });
  await expect(take).toBeDisabled();
  await expect(take).toHaveAttribute("title", "Port par jour (h) 30 : entre 0 et 24");
  await app.screenshot("scleral-refused");
  await step("Choisir").click();
  await step("Évaluer").click();
  await expect(rightEye("Évaluation").getByLabel("Port par jour (h)")).toHaveValue("");
  await expect(rightEye("Évaluation").getByLabel("Rotation des repères (°)")).toHaveValue("");
  await expect(page.getByText("Non enregistré")).toBeHidden();
  await rightEye("Évaluation").getByLabel("Sphère").fill("-1,5");
  // Emptied, the over-refraction's axis is 0 but shows nothing, so that what is typed next is the axis.
  const axis = rightEye("Évaluation").getByLabel("Axe", { exact: true });
  for (const typed of ["90", "400"]) await typeIntoEmptied(axis, typed);
  await expect(rightEye("Évaluation").getByText("Entre 0 et 180", { exact: true })).toBeVisible();
  await axis.fill("");
  await axis.blur();
  await expect(axis).toHaveValue("0");
  await rightEye("Évaluation").getByLabel("Points limbiques").selectOption("Sur la cornée");
  await page.getByRole("button", { name: "Poser la 17.0 Z21" }).click();
  await expect(rightEye("Évaluation").getByLabel("Points limbiques")).toHaveValue("");
  await step("Choisir").click();
  await rightEye("Lentille d'essai").getByLabel("Flèche (µm)", { exact: true }).fill("4900");
  await step("Évaluer").click();
  await rightEye("Évaluation").getByLabel("Clairance centrale").fill("450");
  await rightEye("Évaluation").getByLabel("Image fluo").selectOption("Ovale");
  await expect(rightEye("Conseils")).toContainText("Flèche 4900 → 4800 µm (−100)");
  await app.screenshot("scleral-assess");
  await rightEye("Conseils").scrollIntoViewIfNeeded();
  await app.screenshot("scleral-advice");

  await rightEye("Conseils").getByRole("button", { name: "Reprendre dans la commande" }).click();
  await expect(step("Commander")).toBeInViewport();
  await app.screenshot("scleral-order");
  const order = rightEye("Lentille à commander");
  const sheet = page.getByRole("region", { name: "Bon de commande" });
  const sag = order.getByLabel("Flèche (µm)", { exact: true });
  await sag.fill("");
  for (const name of ["Copier", "Marquer comme commandée"]) {
    await expect(sheet.getByRole("button", { name })).toBeDisabled();
    await expect(sheet.getByRole("button", { name })).toHaveAttribute("title", "OD : Flèche à renseigner.");
  }
  await app.screenshot("scleral-sheet-blocked", undefined, sheet);
  await sag.fill("999999");
  await expect(order.getByText("Entre 3200 et 6700 µm")).toBeVisible();
  await expect(sheet.getByRole("button", { name: "Copier" })).toBeDisabled();
  // The order line writes the sag as it is: half a micrometre would go out as "flèche 4800.5 µm".
  await sag.fill("4800,5");
  await expect(order.getByText("Pas un nombre entier")).toBeVisible();
  await expect(sheet.getByRole("button", { name: "Copier" })).toBeDisabled();
  await app.screenshot("scleral-order-refused", undefined, sag);
  await sag.fill("4800");
  // Powers are made in quarters: from a sphere typed between two, the arrow goes to the next one made.
  const sphere = order.getByLabel("Sphère", { exact: true });
  await sphere.fill("-3,6");
  await expect(order.getByText("Par pas de 0,25")).toBeVisible();
  await sphere.press("ArrowUp");
  await expect(sphere).toHaveValue("−3,50");
  await expect(order.getByText("Par pas de 0,25")).toBeHidden();
  await order.getByLabel("Matériau").selectOption("XO2");
  await sheet.getByRole("button", { name: "Copier" }).click();
  await expect.poll(copied).toEqual([{ text: `OD : ${ORDERED}` }]);
  await page.getByRole("button", { name: "Marquer comme commandée" }).click();
  await app.screenshot("scleral-sheet");

  await page
    .getByRole("region", { name: "Bon de commande" })
    .getByRole("button", { name: "Nouveau contrôle" })
    .click();
  await expect(
    page.getByText(/Contrôle de la lentille commandée le .* échange garanti jusqu'au/),
  ).toBeVisible();
  await expect(step("Choisir")).toBeHidden();
  await expect(rightEye("Évaluation")).toContainText(ORDERED);
  await rightEye("Évaluation").getByLabel("Confort").selectOption("Bon");
  await expect(rightEye("Conseils")).toContainText("Lentille conforme");
  await app.screenshot("scleral-control");
  expect([...(await sandbox.requests("PUT")), ...(await sandbox.requests("POST", "/files/**"))]).toEqual([]);
});

test("an order marked again after a change of one eye leaves the other eye its date, read back as saved", async ({
  app,
}) => {
  await signInAndOpen(app, RIGID_WEARER);
  const { page } = app;
  const eye = (title: string, side: "droit" | "gauche") =>
    page.getByRole("region", { name: new RegExp(`^${title}.*Œil ${side}`) });
  const sheet = page.getByRole("region", { name: "Bon de commande" });
  await chooseInMenu(page, "Nouveau", "Adaptation VevUder");
  await page.getByRole("tab", { name: "Commander" }).click();
  for (const side of ["droit", "gauche"] as const) {
    await eye("Lentille à commander", side)
      .getByRole("button", { name: "ou de la lentille d'essai" })
      .click();
    await eye("Lentille à commander", side).getByLabel("Flèche (µm)", { exact: true }).fill("4500");
  }
  const storedFitting = async () => {
    const { files } = await app.call<{ files: { id: string; kind: string }[] }>("get_local_files", {
      wearerId: RIGID_WEARER.id,
    });
    const fitting = files.find(({ kind }) => kind === "vevuder");
    if (!fitting) return null;
    const { file } = await app.call<{ file: { data: { vevuder: StoredDates & Record<string, unknown> } } }>(
      "get_local_file",
      { id: fitting.id },
    );
    return { id: fitting.id, data: file.data };
  };
  const stored = async () => {
    const fitting = await storedFitting();
    if (!fitting) return null;
    const { orderedAt, eyes } = fitting.data.vevuder;
    return { orderedAt, OD: eyes.OD.orderedAt, OG: eyes.OG.orderedAt };
  };
  const reopen = async () => {
    await app.goTo("Porteurs");
    await openWearer(page, RIGID_WEARER);
    await timeLine(page)
      .getByRole("button", { name: /VevUder/ })
      .first()
      .click();
  };
  await sheet.getByRole("button", { name: "Marquer comme commandée" }).click();
  await expect.poll(async () => (await stored())?.OG ?? null).not.toBeNull();
  const first = await stored();
  expect(first).toEqual({ orderedAt: first?.OD, OD: first?.OD, OG: first?.OD });

  // The left lens changed: the mark is taken back first, and the right lens keeps its date once marked again.
  await expect(eye("Lentille à commander", "gauche").getByLabel("Sphère")).toBeDisabled();
  await sheet.getByRole("button", { name: "Annuler" }).click();
  await eye("Lentille à commander", "gauche").getByLabel("Sphère").fill("-3");
  await sheet.getByRole("button", { name: "Marquer comme commandée" }).click();
  await expect.poll(async () => (await stored())?.OG).not.toBe(first?.OG);
  expect(await stored()).toMatchObject({ orderedAt: first?.OD, OD: first?.OD });
  await expect(sheet.getByText(/^Commandée le/)).toHaveCount(1);
  await app.screenshot("scleral-sheet-marked-again", undefined, sheet);

  await reopen();
  await expect(sheet.getByText(/^Commandée le/)).toHaveCount(1);
  await expect(sheet).toContainText(
    "OG : VevUder Ø 16,0 prolate · flèche 4500 µm · APS Standard · Sph −3,00",
  );
  await expect(sheet.getByRole("button", { name: "Annuler" })).toBeVisible();

  // The right lens sent three weeks before the left one: a control gives each eye its own guarantee.
  const fitting = await storedFitting();
  if (!fitting) throw new Error("VevUder fitting not stored");
  const { vevuder } = fitting.data;
  const earlier = new Date(Date.parse(String(vevuder.orderedAt)) - 21 * 86_400_000).toISOString();
  const eyes = { ...vevuder.eyes, OD: { ...vevuder.eyes.OD, orderedAt: earlier } };
  await app.call("update_local_file", {
    id: fitting.id,
    data: { ...fitting.data, vevuder: { ...vevuder, orderedAt: earlier, eyes } },
  });
  await reopen();
  await expect(sheet.getByText(/^OD : Commandée le/)).toBeVisible();
  await sheet.getByRole("button", { name: "Nouveau contrôle" }).click();
  const banner = page.getByText(/^Contrôle des lentilles commandées/);
  await expect(banner).toHaveText(
    /^Contrôle des lentilles commandées( \(dossier « .+ »\))? · OD : le [^,]+, échange garanti jusqu'au [^·]+ · OG : le [^,]+, échange garanti jusqu'au .+$/,
  );
  await app.screenshot("scleral-control-two-dates");
});
