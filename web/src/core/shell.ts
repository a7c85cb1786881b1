import { invokeShell } from "./bridge";

export interface ProgramInfo {
  version: string;
  /** The platform's web site, without a final "/". */
  webBase: string;
  orderSite: string;
}

export interface FileFilter {
  name: string;
  /** Without their dot; "*" takes every file. */
  extensions: string[];
}

export const describeProgram = () => invokeShell<ProgramInfo>("describe");

/** Opens an https, tel, sms or mailto link with the system's application. */
export const openUrl = (url: string) => invokeShell<null>("open_url", { url });

/** Opens a web page in the system's browser, or else in a window of the program's own. Rejects when neither. */
export async function openWebPage(url: string): Promise<void> {
  try {
    await openUrl(url);
  } catch (error) {
    const site = window.open(url, "_blank");
    if (!site) throw error;
    site.opener = null;
  }
}

/** The chosen paths; none when the dialog is cancelled. */
export const pickFiles = (title: string, filters: FileFilter[] = [], { single = false } = {}) =>
  invokeShell<string[]>("pick_files", { title, filters, single });

export const pickFolder = (title: string) => invokeShell<string | null>("pick_folder", { title });

/**
 * Puts a text on the clipboard through the system, or else through the page's own copy command. Rejects
 * when neither took it.
 */
export async function copyText(text: string): Promise<void> {
  try {
    await invokeShell<null>("write_clipboard", { text });
  } catch (error) {
    if (!copyThroughPage(text)) throw error;
  }
}

function copyThroughPage(text: string): boolean {
  const focused = document.activeElement;
  const area = document.createElement("textarea");
  area.value = text;
  area.readOnly = true;
  area.setAttribute("aria-hidden", "true");
  Object.assign(area.style, { position: "fixed", top: "0", left: "0", opacity: "0", pointerEvents: "none" });
  document.body.append(area);
  area.select();
  try {
    return typeof document.execCommand === "function" && document.execCommand("copy");
  } catch {
    return false;
  } finally {
    area.remove();
    if (focused instanceof HTMLElement) focused.focus();
  }
}

/** The links that the program was opened by since the last call. */
export const takeLinks = () => invokeShell<string[]>("take_links");

export const restartProgram = () => invokeShell<null>("restart");

/** The address under which an `<img>` or a `<video>` reads a stored attachment. */
export const assetUrl = (path: string): string => `asset://local/${encodeURIComponent(path)}`;

/** The same picture, 240 pixels on its short side. */
export const thumbnailUrl = (path: string): string => `${assetUrl(path)}?thumbnail`;
