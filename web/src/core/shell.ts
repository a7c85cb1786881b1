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

/** Opens a web page in the system's browser, or else in a window of the program. Throws when neither opens. */
export async function openPage(url: string): Promise<void> {
  try {
    await openUrl(url);
  } catch (error) {
    if (!window.open(url)) throw error;
  }
}

/** The chosen paths; none when the dialog is cancelled. */
export const pickFiles = (title: string, filters: FileFilter[] = [], { single = false } = {}) =>
  invokeShell<string[]>("pick_files", { title, filters, single });

export const pickFolder = (title: string) => invokeShell<string | null>("pick_folder", { title });

export const copyText = (text: string) => invokeShell<null>("write_clipboard", { text });

/** The links that the program was opened by since the last call. */
export const takeLinks = () => invokeShell<string[]>("take_links");

export const restartProgram = () => invokeShell<null>("restart");

/** The address under which an `<img>` or a `<video>` reads a stored attachment. */
export const assetUrl = (path: string): string => `asset://local/${encodeURIComponent(path)}`;

/** The same picture, 240 pixels on its short side. */
export const thumbnailUrl = (path: string): string => `${assetUrl(path)}?thumbnail`;
