import type { PhotoProtocols } from "@/domain/photos";
import type { Side } from "@/domain/side";
import { RawBody } from "../bridge";
import { invoke_command } from "../invoke";

interface SessionInfo {
  label: string;
  /** The wearer of the workstation's file; null when it cannot tell. */
  wearerId?: string | null;
  side: Side;
  protocols?: PhotoProtocols | null;
  expiresInSeconds: number;
}

export const pc_session_info = (url: string) => invoke_command<SessionInfo>("pc_session_info", { url });

/**
 * A photo that names its wearer is refused unless the workstation's file is theirs. One sent again under the
 * `key` it was first sent with is filed once, and answered as the first time.
 */
export const pc_send_photo = (
  url: string,
  side: Side,
  label: string,
  photo: Blob,
  wearerId?: string,
  key?: string,
) =>
  invoke_command<unknown>(
    "pc_send_photo",
    new RawBody(photo, {
      "x-pc-url": url,
      "x-side": side,
      "x-label": encodeURIComponent(label),
      ...(wearerId && { "x-wearer-id": wearerId }),
      ...(key && { "x-photo-key": key }),
    }),
  );
