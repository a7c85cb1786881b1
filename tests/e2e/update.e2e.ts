import { copyFileSync, existsSync, readdirSync, readFileSync, readlinkSync } from "node:fs";
import { join } from "node:path";
import type { AppWindow } from "./support/app-window";
import { expect, test } from "./support/fixtures";
import { releaseChannel, SigningKey } from "./support/releases";

const PACKAGE = { method: "GET", path: "/updates/orvane-veltra/package" };

/** Runs a copy of the program, which an update may replace, and gives its bytes. */
function useOwnCopy(app: AppWindow): Buffer {
  const copy = join(app.home, "program");
  copyFileSync(app.program, copy);
  app.program = copy;
  return readFileSync(copy);
}

/** The ids of the processes that run this very file. */
function processesOf(program: string): number[] {
  const runsIt = (pid: string) => {
    try {
      return readlinkSync(`/proc/${pid}/exe`) === program;
    } catch {
      return false;
    }
  };
  return readdirSync("/proc").filter(runsIt).map(Number);
}

test("a signed release is offered, installed, and comes back as the new version", async ({
  app,
  sandbox,
}) => {
  const { publish } = await releaseChannel(app, sandbox);
  const next = useOwnCopy(app).toString("latin1").replaceAll("0.3.4\0", "0.3.5\0");
  publish("0.3.5", Buffer.from(next, "latin1"));
  await sandbox.inject({ ...PACKAGE, hold: true });

  const banner = (await app.start()).getByRole("status", { name: "Mise à jour" });
  await expect(banner).toContainText("Nouvelle version 0.3.5 disponible");
  await app.screenshot("update");
  await banner.getByRole("button", { name: "Installer" }).click();
  await expect(banner).toHaveText("Téléchargement… 0 %");
  await expect.poll(() => sandbox.requests(PACKAGE.method, PACKAGE.path)).toHaveLength(1);

  try {
    await sandbox.release();
    expect(await app.process.exited).toBe(0);
    await app.connect();
    expect(app.journal()).toContain('Demarrage du logiciel version="0.3.5"');
    expect(await app.call("check_update")).toBeNull();
    expect(existsSync(join(app.dataDir, "update"))).toBe(false);
  } finally {
    for (const pid of processesOf(app.program)) process.kill(pid, "SIGKILL");
  }
});

test("a damaged release is never installed and leaves no file", async ({ app, sandbox }) => {
  const { key, publish } = await releaseChannel(app, sandbox);
  const running = useOwnCopy(app);
  const bytes = Buffer.alloc(300_000, "release");
  const signature = key.sign(bytes);
  const otherSignature = new SigningKey(join(app.home, "other.key")).sign(bytes);
  await app.start();

  const damages: [string, Buffer, string][] = [
    ["Signature invalide", Buffer.concat([Buffer.from("R"), bytes.subarray(1)]), signature],
    ["Signature invalide", bytes.subarray(0, -1), signature],
    ["Signature invalide", bytes, signature.replace("trusted comment: release", "trusted comment: other")],
    ["Signature d'une autre clé", bytes, otherSignature],
    ["Signature illisible", bytes, ""],
    ["injoignable", bytes, signature],
  ];
  for (const [reason, damaged, seal] of damages) {
    publish("9.0.0", damaged, seal);
    if (reason === "injoignable") await sandbox.inject({ ...PACKAGE, cut: true, always: true });
    expect(await app.call("check_update")).toMatchObject({ version: "9.0.0", currentVersion: "0.3.4" });
    await expect(app.call("download_update")).rejects.toThrow(reason);
    await expect(app.call("install_update")).rejects.toThrow("Aucune mise à jour vérifiée");
    expect(existsSync(join(app.dataDir, "update"))).toBe(false);
  }

  await app.page.reload();
  await app.page.getByRole("button", { name: "Installer" }).click();
  await expect(app.page.getByText("La mise à jour a échoué. Réessayez plus tard.")).toBeVisible();
  expect(readFileSync(app.program).equals(running)).toBe(true);
});
