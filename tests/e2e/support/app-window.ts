import { mkdirSync, mkdtempSync, readFileSync, realpathSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { Locator, Page } from "@playwright/test";
import type {} from "@/core/bridge";
import { seriousFindings } from "./accessibility";
import { connectToWindow } from "./connect";
import { builtProgram, freePort, Started } from "./processes";

type Args = Record<string, unknown>;

/** The smallest window that nothing may be cut in, and a usual one. */
export const WINDOW_SIZES = [
  [1040, 680],
  [1320, 860],
];

/** The real program in its real window, on a home folder of its own that survives restarts. */
export class AppWindow {
  readonly home = realpathSync(mkdtempSync(join(tmpdir(), "veltra-")));
  /** The watched folder of a first start. */
  readonly desktop = join(this.home, "Desktop");
  readonly dataDir = join(this.home, "AppData/Roaming/quillmere");
  /** Where printing goes. */
  readonly printedPdf = join(this.home, "printed.pdf");
  /** Uncaught errors of the page, over all starts. */
  readonly pageErrors: string[] = [];
  /** The serious accessibility findings of the screens that `screenshot` was shown. */
  readonly barriers: string[] = [];

  /** These may be changed before a start. */
  program = builtProgram("veltra-window");
  env: NodeJS.ProcessEnv = {};
  /** The address of each adapter that the program sees. Null shows it the machine's own. */
  networks: Record<string, string> | null = { "Wi-Fi": "192.168.1.20" };

  /** Both change at each start. */
  page!: Page;
  process!: Started;
  private port = 0;

  constructor(readonly services: Record<string, string> = {}) {
    mkdirSync(this.desktop);
  }

  /** Starts one more copy of the program, without waiting for a window. */
  launch(args: string[] = [], env: NodeJS.ProcessEnv = {}): Started {
    return new Started(this.program, args, {
      HOME: this.home,
      TZ: "Europe/Paris",
      NO_COLOR: "1",
      // No test may reach the keyring or the file browser of whoever runs it.
      DBUS_SESSION_BUS_ADDRESS: "disabled:",
      XDG_RUNTIME_DIR: this.home,
      QT_QUICK_BACKEND: "software",
      QT_XCB_GL_INTEGRATION: "none",
      QTWEBENGINE_CHROMIUM_FLAGS: "--disable-gpu",
      VELTRA_WINDOW_SETUP: JSON.stringify({
        services: this.services,
        print_to: this.printedPdf,
        networks: this.networks,
      }),
      ...this.env,
      ...env,
    });
  }

  async start(args: string[] = []): Promise<Page> {
    this.port = await freePort();
    this.process = this.launch(args, { QTWEBENGINE_REMOTE_DEBUGGING: `127.0.0.1:${this.port}` });
    return this.connect(this.process);
  }

  /** Takes hold of the window, also after the program has restarted by itself. */
  async connect(program?: Started): Promise<Page> {
    this.page = await connectToWindow(this.port, program);
    this.page.on("pageerror", (error) => this.pageErrors.push(error.stack ?? error.message));
    return this.page;
  }

  /** Closes the window as the user would, and gives the exit status. */
  async close(): Promise<number | null> {
    await this.page.evaluate(() => void setTimeout(() => window.close()));
    return this.process.exited;
  }

  async restart(): Promise<Page> {
    await this.close();
    return this.start();
  }

  async dispose(): Promise<void> {
    await this.process?.kill();
    rmSync(this.home, { recursive: true, force: true, maxRetries: 5 });
  }

  /** Calls a command as the page does. Throws the text of a rejection. */
  async call<T = Args>(command: string, args: Args = {}): Promise<T> {
    const envelope = JSON.stringify({ command, args });
    const reply = JSON.parse(
      await this.page.evaluate(async (text) => (await window.veltra?.callCore(text)) ?? "", envelope),
    );
    if ("rejected" in reply) throw new Error(reply.rejected);
    return reply.resolved;
  }

  /**
   * Answers a service of the shell ("pick_folder", "pick_files", "open_url", "write_clipboard") in the
   * desktop's place. Gives a function that lists the arguments of its calls so far.
   */
  async answerShell(service: string, answer: unknown = null): Promise<() => Promise<Args[]>> {
    const calls = await this.page.evaluateHandle(
      ([name, resolved]) => {
        const bridge = window.veltra;
        if (!bridge) throw new Error("no bridge");
        const seen: Args[] = [];
        const real = bridge.callShell;
        bridge.callShell = async (envelope) => {
          const { command, args } = JSON.parse(envelope);
          if (command !== name) return real(envelope);
          seen.push(args);
          return JSON.stringify({ resolved });
        };
        return seen;
      },
      [service, answer] as const,
    );
    return () => calls.jsonValue();
  }

  /** Makes a service of the shell fail with this text, as a desktop without the means to do it would. */
  async refuseShell(service: string, text: string): Promise<void> {
    await this.page.evaluate(
      ([name, refusal]) => {
        const bridge = window.veltra;
        if (!bridge) throw new Error("no bridge");
        const real = bridge.callShell;
        bridge.callShell = async (envelope) =>
          JSON.parse(envelope).command === name ? JSON.stringify({ rejected: refusal }) : real(envelope);
      },
      [service, text] as const,
    );
  }

  journal(): string {
    return readFileSync(join(this.dataDir, "journal.log"), "utf8");
  }

  /** The colour of each eye's first tag on screen, as drawn. */
  eyeColours(tag: string): Promise<Record<"OD" | "OG", string>> {
    const colourOf = (side: string) =>
      this.page
        .locator(`${tag}[data-side="${side}"]`)
        .first()
        .evaluate((element) => getComputedStyle(element).backgroundColor);
    return Promise.all([colourOf("OD"), colourOf("OG")]).then(([OD, OG]) => ({ OD, OG }));
  }

  /**
   * What the toasts lie over that the fitter may press or must read: in the topmost dialog, or on the page when
   * none is open, with its lines of text when `lines` is set. Its names, once the stack has found its place.
   */
  async coveredByToasts({ lines = false } = {}): Promise<string[]> {
    await this.page.waitForTimeout(100);
    const read = lines ? ", h4, label, p, li, [role=alert]" : "";
    return this.page.evaluate((wanted) => {
      const cards = [...document.querySelectorAll("[data-toasts] > *")].map((card) =>
        card.getBoundingClientRect(),
      );
      const dialogs = document.querySelectorAll('[role="dialog"], [role="alertdialog"]');
      const scope = dialogs[dialogs.length - 1] ?? document.querySelector("main");
      const parts = [...(scope?.querySelectorAll(wanted) ?? [])];
      const meets = (a: DOMRect, b: DOMRect) =>
        Math.min(a.right, b.right) > Math.max(a.left, b.left) &&
        Math.min(a.bottom, b.bottom) > Math.max(a.top, b.top);
      return parts
        .filter((part) => {
          const box = part.getBoundingClientRect();
          return box.width > 0 && cards.some((card) => meets(card, box));
        })
        .map((part) => part.getAttribute("aria-label") || part.textContent?.trim() || part.tagName);
    }, `button, a[href], input, select, textarea, h1, h2, h3, dd, figcaption${read}`);
  }

  /** Goes to a page by its entry in the sidebar. */
  async goTo(entry: string): Promise<void> {
    await this.page.getByRole("navigation", { name: "Pages" }).getByRole("button", { name: entry }).click();
  }

  get toasts() {
    return this.page.locator("[data-toasts]");
  }

  /**
   * Marks a screen worth looking at: axe-core examines it, and with SCREENSHOTS set to a folder it is saved
   * there at the usual and at the smallest size.
   */
  async screenshot(
    name: string,
    sizes = WINDOW_SIZES,
    /** Brought into view at each size, when the state to be seen lies in a scrolled part. */
    reveal?: Locator,
  ): Promise<void> {
    for (const finding of await seriousFindings(this.page)) this.barriers.push(`${name}: ${finding}`);
    const folder = process.env.SCREENSHOTS;
    if (!folder) return;
    for (const [width, height] of sizes) {
      await this.page.setViewportSize({ width, height });
      await this.page.waitForTimeout(350);
      await reveal?.evaluate((element) => element.scrollIntoView({ block: "center" }));
      await this.page.screenshot({ path: join(folder, `${name}-${width}.png`) });
    }
  }
}
