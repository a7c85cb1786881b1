import { type CDPSession, expect, type Locator, type Page } from "@playwright/test";
import { AppWindow } from "./app-window";
import { OPTICIAN, type User } from "./practice";

export type Finger = readonly [x: number, y: number];

/** The phone app in its real window, on a touch screen. */
export class PhoneWindow extends AppWindow {
  devtools!: CDPSession;

  override env: NodeJS.ProcessEnv = {
    VELTRA_WINDOW_SETUP: JSON.stringify({ program: "phone", services: this.services }),
  };

  override async start(args: string[] = []): Promise<Page> {
    const page = await super.start(args);
    this.devtools = await page.context().newCDPSession(page);
    await this.devtools.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 2 });
    return page;
  }

  async startDemo(args: string[] = []): Promise<Page> {
    await this.start(args);
    await this.press("Découvrir en mode démo");
    return this.page;
  }

  /** Signs in by the form, which must be on screen. */
  async signIn({ username, password }: User = OPTICIAN): Promise<void> {
    await this.page.getByLabel("E-mail Orvane").fill(username);
    await this.page.getByLabel("Mot de passe").fill(password);
    await this.press("Se connecter");
  }

  /** A text names the button whole. */
  button(name: string | RegExp): Locator {
    return this.page.getByRole("button", { name, exact: true });
  }

  async press(name: string | RegExp): Promise<void> {
    await this.button(name).first().click();
  }

  /** Presses a button that opens the camera or the gallery, and answers with these files. */
  async choosePhotos(button: string, files: string | string[]): Promise<void> {
    const chooser = this.page.waitForEvent("filechooser");
    await this.press(button);
    await (await chooser).setFiles(files);
  }

  async centreOf(target: Locator): Promise<Finger> {
    await target.click({ trial: true }); // Waits until it has stopped sliding.
    const box = await target.boundingBox();
    if (!box) throw new Error("Not on screen");
    return [box.x + box.width / 2, box.y + box.height / 2];
  }

  async touch(type: "touchStart" | "touchMove" | "touchEnd", ...fingers: Finger[]): Promise<void> {
    await this.devtools.send("Input.dispatchTouchEvent", {
      type,
      touchPoints: fingers.map(([x, y], id) => ({ x, y, id })),
    });
  }

  /** Draws each finger from its first place to its second, and lifts them. */
  async drag(...strokes: [from: Finger, to: Finger][]): Promise<void> {
    const at = (share: number) =>
      strokes.map(([[x, y], [toX, toY]]): Finger => [x + (toX - x) * share, y + (toY - y) * share]);
    await this.touch("touchStart", ...at(0));
    for (const share of [0.25, 0.5, 0.75, 1]) await this.touch("touchMove", ...at(share));
    await this.touch("touchEnd");
  }

  /** Opens a link in the running app, as the system does: by starting a second copy. */
  async openLink(link: string): Promise<void> {
    expect(await this.launch([link]).exited).toBe(0);
  }

  override screenshot(name: string): Promise<void> {
    return super.screenshot(`phone-${name}`, [[390, 844]]);
  }
}
