import { hasShell } from "@/core/bridge";
import { desktopShell } from "./desktop-shell";
import type { PhoneShell } from "./phone-shell";

/** Null in a plain browser. */
export const phoneShell = (): PhoneShell | null => (hasShell() ? desktopShell : null);

/** The shell, when it runs on a phone: only there are haptics and links to be had. */
export const shellOnPhone = (): PhoneShell | null =>
  /iphone|ipad|android/i.test(navigator.userAgent) ? phoneShell() : null;
