import { useEffect, useState } from "react";
import {
  type PhoneUploadRequest,
  type PhoneUploadSession,
  phone_upload_start,
  phone_upload_stop,
} from "@/core/commands/phone-upload";
import { type Events, useEvent } from "@/core/events";
import { errorText } from "@/core/invoke";
import { useLatest } from "@/core/useLatest";
import type { Side } from "@/domain/side";

export type ReceivedPhoto = Events["phone-photo"];

/** Keeps a session open for as long as the component is mounted, and lists the photos that arrive. */
export function usePhoneSession(request: Omit<PhoneUploadRequest, "ip">) {
  const { fileId, side, otherSideFileId = null } = request;
  const latestRequest = useLatest(request);
  const [ip, chooseNetwork] = useState<string | null>(null);
  const [opening, setOpening] = useState<{ session?: PhoneUploadSession; error?: string }>({});
  const [received, setReceived] = useState<ReceivedPhoto[]>([]);

  useEffect(() => {
    let wanted = true;
    phone_upload_start({ ...latestRequest.current, fileId, side, otherSideFileId, ip }).then(
      (session) => wanted && setOpening({ session }),
      (error) => wanted && setOpening((last) => ({ ...last, error: errorText(error) })),
    );
    return () => {
      wanted = false;
    };
  }, [fileId, side, otherSideFileId, ip, latestRequest]);

  // The core takes both commands in order, so this also closes a session that is still opening.
  useEffect(() => () => void phone_upload_stop().catch(() => {}), []);

  const albumOf = (photoSide: Side) => (photoSide === side ? fileId : (otherSideFileId ?? fileId));
  useEvent(
    "phone-photo",
    (photo) => photo.fileId === albumOf(photo.side) && setReceived((all) => [...all, photo]),
  );

  return { ...opening, received, chooseNetwork };
}
