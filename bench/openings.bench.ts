import { eyeCard } from "../tests/e2e/support/eye-card";
import { test } from "../tests/e2e/support/fixtures";
import type { PhoneWindow } from "../tests/e2e/support/phone";
import { ORTHO_K_CHILD, signIn } from "../tests/e2e/support/practice";
import { wearerShown } from "../tests/e2e/support/wearer";
import { report } from "./support/figures";
import { openingMs } from "./support/in-window";
import { median } from "./support/timing";

// A first opening loads and compiles the screen's code and reads its data for the first time; the later ones
// show what is left once both are at hand.
const LAUNCHES = 3;
const LATER = 5;

test("first and later openings of a wearer and of the simulator", async ({ app }) => {
  const [firstWearer, laterWearer, firstSimulator, laterSimulator]: number[][] = [[], [], [], []];
  for (let launch = 0; launch < LAUNCHES; launch++) {
    if (launch > 0) await app.process.kill();
    await signIn(app);
    const { page } = app;
    const simulator = page.getByRole("dialog").filter({ hasText: "méridiens mesurés" });
    const openWearer = () =>
      openingMs(
        page,
        () =>
          page.getByRole("button", { name: `${ORTHO_K_CHILD.lastName} ${ORTHO_K_CHILD.firstName}` }).click(),
        eyeCard(page, "OG").getByRole("img", { name: "Image fluo simulée" }),
      );
    const openSimulator = () =>
      openingMs(
        page,
        () => eyeCard(page, "OD").getByRole("button", { name: "Ouvrir le simulateur" }).click(),
        simulator.getByRole("img", { name: "Image fluo simulée" }).last(),
      );

    firstWearer.push(await openWearer());
    await wearerShown(page, ORTHO_K_CHILD);
    firstSimulator.push(await openSimulator());
    for (let run = 0; run < LATER; run++) {
      await page.keyboard.press("Escape");
      await simulator.waitFor({ state: "hidden" });
      laterSimulator.push(await openSimulator());
    }
    await page.keyboard.press("Escape");
    for (let run = 0; run < LATER; run++) {
      await page.keyboard.press("Escape");
      await page.getByPlaceholder("Nom ou prénom d'un porteur").waitFor();
      laterWearer.push(await openWearer());
    }
  }
  report("first opening of a wearer, to its page drawn and idle", median(firstWearer), 300);
  report("later opening of a wearer", median(laterWearer), 100);
  report("first opening of the fluorescein simulator", median(firstSimulator), 300);
  report("later opening of the fluorescein simulator", median(laterSimulator), 100);
});

/** Opens a screen of the phone, with the processor slowed 4 times, and goes back from it. */
async function phoneOpenings(phone: PhoneWindow, open: () => Promise<number>, back: () => Promise<void>) {
  await phone.devtools.send("Emulation.setCPUThrottlingRate", { rate: 4 });
  const first = await open();
  const later: number[] = [];
  for (let run = 0; run < LATER; run++) {
    await back();
    later.push(await open());
  }
  await phone.devtools.send("Emulation.setCPUThrottlingRate", { rate: 1 });
  return { first, later: median(later) };
}

test("first and later openings of the phone's screens, on a slow processor", async ({ phone }) => {
  const page = await phone.startDemo();
  const wearer = await phoneOpenings(
    phone,
    () => openingMs(page, () => phone.press(/VALCOURT/), phone.button(/^OD VMXM/)),
    () => phone.press("Retour"),
  );
  report("phone, processor slowed 4 times: first opening of a wearer", wearer.first, 300);
  report("phone, processor slowed 4 times: later opening of a wearer", wearer.later, 300);

  await phone.page.reload();
  await phone.press("Découvrir en mode démo");
  await phone.press(/VALCOURT/);
  const presentation = page.getByRole("dialog").getByRole("heading", { name: "Ta cornée en couleurs" });
  const patient = await phoneOpenings(
    phone,
    () => openingMs(page, () => phone.press(/^Mode patient/), presentation),
    async () => {
      await phone.press("Fermer");
      await presentation.waitFor({ state: "hidden" });
    },
  );
  report("phone, processor slowed 4 times: first opening of the patient presentation", patient.first, 300);
  report("phone, processor slowed 4 times: later opening of the patient presentation", patient.later, 300);

  await phone.page.reload();
  await phone.press("Découvrir en mode démo");
  await phone.press(/VALCOURT/);
  const studio = await phoneOpenings(
    phone,
    () => openingMs(page, () => phone.press(/^OD VMXM/), page.getByText(/cornée mesurée/)),
    () => phone.press("Retour"),
  );
  report("phone, processor slowed 4 times: first opening of the fluorescein studio", studio.first, 300);
  report("phone, processor slowed 4 times: later opening of the fluorescein studio", studio.later, 300);
});
