import type { PhotoProtocols } from "@/domain/photos";
import { invoke_command } from "../invoke";
import type { AttachmentTarget } from "./attachments";

export interface NetworkCandidate {
  ip: string;
  interface: string;
  virtual: boolean;
}

export interface PhoneUploadRequest extends AttachmentTarget {
  label: string | null;
  protocols: PhotoProtocols | null;
  /** Null leaves the choice of the network to the core. */
  ip: string | null;
  /** The album of the other eye, when it is another file's: the phone can change eye. */
  otherSideFileId?: string | null;
}

export interface PhoneUploadSession {
  url: string;
  qrSvg: string;
  expiresInSeconds: number;
  ip: string;
  networks: NetworkCandidate[];
}

export const phone_upload_start = (request: PhoneUploadRequest) =>
  invoke_command<PhoneUploadSession>("phone_upload_start", request);

export const phone_upload_stop = () => invoke_command<null>("phone_upload_stop");
