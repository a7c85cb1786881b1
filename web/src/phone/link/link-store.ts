// The link to a workstation and the photos sent over it. One for the page: it outlives signing out.

import { useSyncExternalStore } from "react";
import { pc_send_photo, pc_session_info } from "@/core/commands/workstation-link";
import { errorText } from "@/core/invoke";
import { createQueue } from "@/core/queue";
import type { PhotoProtocols } from "@/domain/photos";
import type { Side } from "@/domain/side";
import { phoneShell } from "../shell";
import { parseSessionLink } from "./session-link";
import { shrinkPhoto } from "./shrink-photo";

export interface LinkSession {
  url: string;
  label: string;
  /** The eye that the next photos are of. */
  side: Side;
  /** By the phone's clock, in milliseconds. */
  expiresAt: number;
  protocols: PhotoProtocols | null;
  /** The wearer of the workstation's file; null when it cannot tell. */
  wearerId: string | null;
}

export interface PhotoEntry {
  id: number;
  /** The same each time the photo is sent: one whose answer was lost is sent again, and filed once. */
  key: string;
  /** An object URL of the file. */
  preview: string;
  side: Side;
  label: string;
  status: "sending" | "sent" | "failed";
  error?: string;
  file: Blob;
  /** The wearer that the photo is of, when the screen that took it shows one. */
  wearerId?: string;
}

interface LinkState {
  session: LinkSession | null;
  /** Newest first. */
  photos: readonly PhotoEntry[];
  /** Why the last connection failed, or ended. */
  error: string | null;
}

let state: LinkState = { session: null, photos: [], error: null };
let lastPhotoId = 0;
let lastAttempt = 0;
const listeners = new Set<() => void>();
const inTurn = createQueue();

function update(change: Partial<LinkState>): void {
  state = { ...state, ...change };
  for (const listener of listeners) listener();
}

const markPhoto = (id: number, status: PhotoEntry["status"], error?: string) =>
  update({ photos: state.photos.map((photo) => (photo.id === id ? { ...photo, status, error } : photo)) });

function subscribe(listener: () => void) {
  listeners.add(listener);
  return () => void listeners.delete(listener);
}

export const useLink = (): LinkState => useSyncExternalStore(subscribe, () => state);

/**
 * Whether it connected. A failure leaves the former session and its photos as they are. Only the
 * latest attempt counts: a slow answer must not send the next photos to an earlier wearer's file.
 */
export async function connectSession(text: string): Promise<boolean> {
  const attempt = ++lastAttempt;
  try {
    const url = parseSessionLink(text);
    if (!url) throw "Ce QR code n'est pas celui du poste Orvane.";
    const { label, side, protocols = null, wearerId = null, expiresInSeconds } = await pc_session_info(url);
    if (attempt !== lastAttempt) return false;
    disconnectSession();
    const expiresAt = Date.now() + expiresInSeconds * 1000;
    update({ session: { url, label, side, protocols, wearerId, expiresAt } });
    return true;
  } catch (error) {
    if (attempt === lastAttempt) update({ error: errorText(error) });
    return false;
  }
}

export function disconnectSession(): void {
  for (const { preview } of state.photos) URL.revokeObjectURL(preview);
  update({ session: null, photos: [], error: null });
}

export function setSessionSide(side: Side): void {
  if (state.session) update({ session: { ...state.session, side } });
}

/** The address is fixed here: a photo that is still waiting never goes to a session connected after it. */
function enqueue({ id, key, file, side, label, wearerId }: PhotoEntry, url: string): void {
  inTurn(async () => {
    try {
      await pc_send_photo(url, side, label, await shrinkPhoto(file), wearerId, key);
      markPhoto(id, "sent");
    } catch (failure) {
      const error = errorText(failure);
      markPhoto(id, "failed", error);
      if (/expiré/i.test(error) && state.session?.url === url) update({ session: null, error });
    }
  });
}

/**
 * Whether the session's file may take a photo of that wearer: only a file of theirs, told by the wearer's id
 * and never by a name that another may share. A photo of no wearer in particular goes to whatever file it is.
 */
export const takesPhotosOf = (session: LinkSession, wearerId?: string): boolean =>
  wearerId === undefined || session.wearerId === wearerId;

/** Queues a photo and gives its id. Null when no session is connected, or when its file is another wearer's. */
export function addPhoto(file: Blob, side?: Side, label = "", wearerId?: string): number | null {
  const { session, photos } = state;
  if (!session || !takesPhotosOf(session, wearerId)) return null;
  const photo: PhotoEntry = {
    id: ++lastPhotoId,
    key: crypto.randomUUID(),
    preview: URL.createObjectURL(file),
    side: side ?? session.side,
    label,
    status: "sending",
    file,
    wearerId,
  };
  update({ photos: [photo, ...photos] });
  enqueue(photo, session.url);
  return photo.id;
}

export function retryPhoto(id: number): void {
  const photo = state.photos.find((entry) => entry.id === id);
  if (photo?.status !== "failed" || !state.session) return;
  markPhoto(id, "sending");
  enqueue(photo, state.session.url);
}

/** The text of the QR code that the camera is pointed at. Null when none was read. */
export async function scanSessionCode(): Promise<string | null> {
  const scanner = phoneShell()?.scanner;
  if (!scanner || !(await scanner.obtainPermission())) {
    update({ error: "Autorisez l'appareil photo pour scanner le QR code (Réglages › Orvane)." });
    return null;
  }
  document.documentElement.classList.add("m-scanning");
  try {
    return await scanner.scan();
  } catch {
    return null;
  } finally {
    document.documentElement.classList.remove("m-scanning");
  }
}

export const cancelScan = (): void => phoneShell()?.scanner.cancel();
