import { execFileSync } from "node:child_process";
import { once } from "node:events";
import { createInterface } from "node:readline";
import { expect } from "@playwright/test";
import type { AppWindow } from "./app-window";
import { Started } from "./processes";

/** A real, unlocked keyring in the window's home, on a session bus of its own. */
export class Keyring {
  private constructor(
    private readonly programs: Started[],
    private readonly env: NodeJS.ProcessEnv,
  ) {}

  /** Before the window starts. */
  static async startFor(app: AppWindow): Promise<Keyring> {
    const bus = new Started("dbus-daemon", ["--session", "--print-address"], { HOME: app.home });
    const [address] = await once(createInterface(bus.process.stdout), "line");
    const env = { HOME: app.home, XDG_RUNTIME_DIR: app.home, DBUS_SESSION_BUS_ADDRESS: address };
    Object.assign(app.env, env);

    const daemon = new Started(
      "gnome-keyring-daemon",
      ["--foreground", "--unlock", "--components=secrets"],
      env,
    );
    daemon.process.stdin.end("keyring password");

    const keyring = new Keyring([daemon, bus], env);
    const names = ["--print-reply", "--dest=org.freedesktop.DBus", "/", "org.freedesktop.DBus.ListNames"];
    await expect.poll(() => keyring.run("dbus-send", names)).toContain("org.freedesktop.secrets");
    return keyring;
  }

  /** All that the keyring holds for a user name, secrets included. */
  entriesOf = (user: string): string => this.run("secret-tool", ["search", "--all", "user", user]);

  async stop(): Promise<void> {
    for (const program of this.programs) await program.kill();
  }

  private run(program: string, args: string[]): string {
    return execFileSync(program, args, {
      env: { ...process.env, ...this.env },
      encoding: "utf8",
      stdio: "pipe",
    });
  }
}
