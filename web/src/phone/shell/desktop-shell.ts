import { listen } from "@/core/events";
import { describeProgram, openUrl, takeLinks } from "@/core/shell";
import { createCameraScanner } from "./camera-scanner";
import type { PhoneShell } from "./phone-shell";

// A desktop has nothing to vibrate.
const still = async () => {};

/** The phone, as far as a desktop window can play it. */
export const desktopShell: PhoneShell = {
  version: async () => (await describeProgram()).version,
  openUrl,
  openPlatformSite: async () => openUrl((await describeProgram()).webBase),
  watchLinks(handle) {
    const collect = () => takeLinks().then(handle, () => {});
    const stop = listen("links-opened", collect);
    collect();
    return stop;
  },
  haptics: { selection: still, impact: still, success: still },
  scanner: createCameraScanner(),
};
