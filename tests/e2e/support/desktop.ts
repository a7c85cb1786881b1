import { execFileSync } from "node:child_process";
import { expect } from "@playwright/test";
import type { AppWindow } from "./app-window";
import { Started } from "./processes";

/** A screen with a window manager, for one test alone: nobody else takes its keyboard or its clipboard. */
export class Desktop {
  private constructor(
    private readonly display: string,
    private readonly programs: Started[],
  ) {}

  /** `screen` is as in "1366x768". The program's next start is on this desktop. */
  static async startFor(app: AppWindow, screen: string): Promise<Desktop> {
    const server = new Started("Xvfb", ["-displayfd", "1", "-noreset", "-screen", "0", `${screen}x24`]);
    await expect.poll(() => server.output).toMatch(/^\d+$/m);
    const display = `:${server.output.match(/^\d+$/m)}`;
    const manager = new Started("openbox", ["--startup", "echo ready"], { DISPLAY: display, HOME: app.home });
    await expect.poll(() => manager.output).toContain("ready");
    app.env.DISPLAY = display;
    return new Desktop(display, [manager, server]);
  }

  run(program: string, ...args: string[]): string {
    const env = { ...process.env, DISPLAY: this.display, LC_ALL: "C.UTF-8" };
    return execFileSync(program, args, { env, stdio: "pipe", encoding: "utf8", timeout: 15_000 }).trim();
  }

  /** Waits for the window of this title, and gives its id. */
  window(title: string): string {
    return this.run("xdotool", "search", "--sync", "--onlyvisible", "--name", `^${title}$`);
  }

  /** The title of the window that has the keyboard; empty while none has. */
  activeTitle(): string {
    try {
      return this.run("xdotool", "getactivewindow", "getwindowname");
    } catch {
      return "";
    }
  }

  /** Types into the window of this title, then presses `key`. */
  async answer(title: string, text: string, key = "Return"): Promise<void> {
    await expect.poll(() => this.activeTitle()).toBe(title);
    this.run("xdotool", "type", "--", text);
    this.run("xdotool", "key", key);
  }

  async stop(): Promise<void> {
    for (const { process, exited } of this.programs) {
      process.kill(); // Gently, so that the server frees its display.
      await exited;
    }
  }
}
