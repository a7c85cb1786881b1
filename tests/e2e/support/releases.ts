import { execFileSync } from "node:child_process";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import type { AppWindow } from "./app-window";
import type { Sandbox } from "./sandbox";

/** A signing key made for one test by the real minisign. */
export class SigningKey {
  constructor(private readonly file: string) {
    execFileSync("minisign", ["-G", "-W", "-s", file, "-p", `${file}.pub`]);
  }

  get publicKey(): string {
    return readFileSync(`${this.file}.pub`, "base64");
  }

  /** The text of the signature file. */
  sign(bytes: Buffer): string {
    const message = `${this.file}.message`;
    writeFileSync(message, bytes);
    execFileSync("minisign", ["-S", "-s", this.file, "-m", message, "-t", "release"]);
    return readFileSync(`${message}.minisig`, "utf8");
  }
}

/** Makes the program trust a fresh key, before it starts, and gives the means to publish releases to it. */
export async function releaseChannel(app: AppWindow, sandbox: Sandbox) {
  const releaseFolder = join(app.home, "releases");
  mkdirSync(releaseFolder);
  await sandbox.patchState({ releaseFolder });
  const key = new SigningKey(join(app.home, "release.key"));
  app.services.update_public_key = key.publicKey;

  function publish(version: string, bytes: Buffer, signature = key.sign(bytes)) {
    const url = `${app.services.update_base}/orvane-veltra/package`;
    const platforms = { "linux-x86_64": { url, signature: btoa(signature) } };
    writeFileSync(join(releaseFolder, "package"), bytes);
    writeFileSync(join(releaseFolder, "latest.json"), JSON.stringify({ version, platforms }));
  }
  return { key, publish };
}
