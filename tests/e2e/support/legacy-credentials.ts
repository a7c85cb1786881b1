import { createHash } from "node:crypto";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import type { AppWindow } from "./app-window";
import type { User } from "./practice";

/**
 * Writes the settings of an earlier version, which kept the password in them masked with a digest of the
 * account's user name and home folder, and a salt. The window is told to run as that user. Gives the masked
 * password as written.
 */
export function writeLegacySettings(
  app: AppWindow,
  { username, password }: User,
  account = "camille",
): string {
  app.env.USER = account;
  const key = createHash("sha256").update(`${account}\0${app.home}`).digest();
  const salt = "grain de sel";
  const masked = Buffer.from(password).map(
    (byte, at) => byte ^ key[at % 32] ^ salt.charCodeAt(at % salt.length),
  );
  const record = { username, encrypted_password: Buffer.from(masked).toString("hex"), salt };
  mkdirSync(app.dataDir, { recursive: true });
  writeFileSync(join(app.dataDir, "config.json"), JSON.stringify({ saved_credentials: record }));
  return record.encrypted_password;
}
