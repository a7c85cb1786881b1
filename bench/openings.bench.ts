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

/**
 * Opens a screen of the phone with the processor slowed 4 times: first after each of `LAUNCHES` starts (`start`
 * brings the phone to where the screen is opened from, afresh), then again, going back from it in between.
 */
async function phoneOpenings(
  phone: PhoneWindow,
  { start, open, back }: { start(): Promise<void>; open(): Promise<number>; back(): Promise<void> },
) {
  const slowed = (rate: number) => phone.devtools.send("Emulation.setCPUThrottlingRate", { rate });
  const first: number[] = [];
  const later: number[] = [];
  for (let launch = 0; launch < LAUNCHES; launch++) {
    await start();
    await slowed(4);
    first.push(await open());
    for (let run = 0; launch === LAUNCHES - 1 && run < LATER; run++) {
      await back();
      later.push(await open());
    }
    await slowed(1);
  }
  return { first: median(first), later: median(later) };
}

interface PhoneStart {
  /** Of the figures' names. */
  label: string;
  /** From the sign-in screen to the list of wearers. */
  begin(): Promise<void>;
  /** Of the wearer opened, in the list. */
  wearer: RegExp;
  /** Of the right eye's lens card. */
  lens: RegExp;
}

/**
 * The wearer's page, the patient presentation and the studio, each opened first after a start and then again.
 * The phone is started afresh before each first opening, so that it meets its screen's code for the first time.
 */
async function phoneScreens(phone: PhoneWindow, { label, begin, wearer, lens }: PhoneStart) {
  // Of the window as it runs now: each start opens a new one.
  const lensCard = () => phone.button(lens).first();
  const presentation = () =>
    phone.page.getByRole("dialog").getByRole("heading", { name: "Ta cornée en couleurs" });
  const toList = async () => {
    await phone.process.kill();
    await phone.start();
    await begin();
  };
  const toWearer = async () => {
    await toList();
    await phone.press(wearer);
  };
  const named = (screen: string) => `phone, processor slowed 4 times${label}: ${screen}`;

  await begin();
  let started = false;
  const opened = await phoneOpenings(phone, {
    // The first start is the test's own.
    start: async () => {
      if (started) await toList();
      started = true;
    },
    open: () => openingMs(phone.page, () => phone.press(wearer), lensCard()),
    back: () => phone.press("Retour"),
  });
  report(named("first opening of a wearer"), opened.first, 300);
  report(named("later opening of a wearer"), opened.later, 300);

  const patient = await phoneOpenings(phone, {
    start: toWearer,
    open: () => openingMs(phone.page, () => phone.press(/^Mode patient/), presentation()),
    back: async () => {
      await phone.press("Fermer");
      await presentation().waitFor({ state: "hidden" });
    },
  });
  report(named("first opening of the patient presentation"), patient.first, 300);
  report(named("later opening of the patient presentation"), patient.later, 300);

  const studio = await phoneOpenings(phone, {
    start: toWearer,
    open: () => openingMs(phone.page, () => lensCard().click(), phone.page.getByText(/cornée mesurée/)),
    back: () => phone.press("Retour"),
  });
  report(named("first opening of the fluorescein studio"), studio.first, 300);
  report(named("later opening of the fluorescein studio"), studio.later, 300);
}

test("first and later openings of the phone's screens, on a slow processor", async ({ phone }) => {
  await phone.start();
  await phoneScreens(phone, {
    label: "",
    begin: () => phone.press("Découvrir en mode démo"),
    wearer: /VALCOURT/,
    lens: /^OD VMXM/,
  });
});

for (const latency of [0, 50]) {
  test(`the same signed in, the platform answering in ${latency} ms`, async ({ phone, sandbox }) => {
    await sandbox.setLatency(latency);
    await phone.start();
    await phoneScreens(phone, {
      label: `, signed in, ${latency} ms a request`,
      // No credential store here: the phone says the password is not kept, and goes on when asked.
      begin: async () => {
        await phone.signIn();
        await phone.press("Continuer");
      },
      wearer: new RegExp(`^${ORTHO_K_CHILD.lastName} ${ORTHO_K_CHILD.firstName}`),
      lens: /^OD /,
    });
  });
}
