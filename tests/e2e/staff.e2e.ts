import { expect, test } from "./support/fixtures";
import { fill, pressExactly } from "./support/gestures";
import { chooseFamily, onPlatform } from "./support/intake";
import { openNotes, writeNote } from "./support/notes";
import { OPTICIAN, STAFF, signIn } from "./support/practice";
import { openWearer, wearerShown } from "./support/wearer";

// Two patients of two clients, whose eyes differ so that a swapped side shows.
const OF_THE_HALLES = { lastName: "Perrin", firstName: "Anaïs" };
const OF_THE_PARK = { lastName: "Quéré", firstName: "Basile" };
const CORNEAS = {
  OD: { kFlat: 7.8, kSteep: 7.68, axis: 175 },
  OG: { kFlat: 7.6, kSteep: 7.42, axis: 10 },
} as const;
const PRIVATE = "Appui temporal à surveiller, entre nous";
const PUBLIC = "Merci de joindre une photo en fluorescéine";

test("the maker's staff work for two clients in turn, and each client sees only their own", async ({
  app,
  sandbox,
}) => {
  test.slow();
  for (const patient of [OF_THE_HALLES, OF_THE_PARK])
    for (const side of ["OD", "OG"] as const)
      await sandbox.writeExam(app.desktop, { format: "tms5", side, ...patient, ...CORNEAS[side] });
  await signIn(app, STAFF);
  const { page } = app;
  const dialog = page.getByRole("dialog");
  const search = dialog.getByPlaceholder("Numéro de compte, nom ou e-mail");
  const account = (name: string) => dialog.getByRole("button", { name: new RegExp(`^${name} n° `) });

  const create = async (patient: typeof OF_THE_HALLES) => {
    await dialog.getByRole("button", { name: patient.lastName }).click();
    for (let chosen = 0; chosen < 2; chosen++)
      await dialog.getByText("Choisir", { exact: true }).first().click();
    await fill(page, { Nom: patient.lastName, Prénom: patient.firstName, "Sph OD": "-2,5", "Sph OG": "-2" });
    await pressExactly(page, "Créer et calculer");
    await chooseFamily(page, "Ortho-K");
    await pressExactly(page, "Créer sur Orvane");
    await wearerShown(page, patient);
  };

  await app.goTo("Porteurs");
  await pressExactly(page, "Nouveau porteur");
  await search.fill("halles");
  await account("Lunetterie des Halles").click();
  await create(OF_THE_HALLES);

  // The next wearer starts without a client; one chosen by mistake is changed before creating.
  await app.goTo("Porteurs");
  await pressExactly(page, "Nouveau porteur");
  await search.fill("halles");
  await account("Lunetterie des Halles").click();
  await dialog.getByRole("button", { name: "Changer" }).click();
  await search.fill("0000104217");
  await account("Optique du Parc").click();
  await app.screenshot("staff-new-wearer");
  await create(OF_THE_PARK);

  const notes = await openNotes(page);
  await writeNote(notes, PRIVATE);
  await expect(notes).toContainText(PRIVATE);
  await notes.getByLabel("Note privée (Tavrelis uniquement)").uncheck();
  await writeNote(notes, PUBLIC);
  await expect(notes).toContainText(PUBLIC);
  await app.screenshot("staff-notes");

  const eyes = [
    { eye: "right", kParameter: 7.8, steepKParameter: 7.68, keratometryAxis: 175 },
    { eye: "left", kParameter: 7.6, steepKParameter: 7.42, keratometryAxis: 10 },
  ];
  for (const [patient, client] of [
    [OF_THE_HALLES, "a2"],
    [OF_THE_PARK, "a1"],
  ] as const) {
    const held = await onPlatform(sandbox, patient.firstName);
    expect(held).toMatchObject({ wearer: { account: client, owner: "u0" }, eyes });
    expect(held.topographies.map(({ account, id }) => [account, id])).toEqual(
      ["right", "left"].map((side) => [client, `topo-${held.files[0]}-${side}`]),
    );
    expect(held.lenses).toEqual([expect.anything(), expect.anything()]);
  }
  const notesHeld = (await onPlatform(sandbox, OF_THE_PARK.firstName)).notes;
  expect(
    notesHeld.map(({ content, user, account, public: shown }) => [content, user, account, shown]),
  ).toEqual([
    [PRIVATE, "u3", "a1", false],
    [PUBLIC, "u3", "a1", true],
  ]);

  // The client signs in on the same workstation: the staff's private note, kept on it, is not theirs.
  await app.call("orvane_logout");
  await signIn(app, OPTICIAN);
  await openWearer(page, OF_THE_PARK);
  const theirs = await openNotes(page);
  await expect(theirs).toContainText(PUBLIC);
  await expect(theirs).not.toContainText(PRIVATE);
  await page.keyboard.press("Escape");
  await page.getByPlaceholder("Aller à un autre porteur").fill(OF_THE_HALLES.lastName);
  await expect(page.getByText("Aucun porteur à ce nom.")).toBeVisible();
});
