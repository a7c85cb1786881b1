import type { PreparedFile, Share, ShareMessage, ShareRecord } from "@/domain/support";
import { RawBody } from "../bridge";
import { invoke_command, type Outcome } from "../invoke";

/** A share that waits for its files, with what the service already holds of each. */
export interface CreatedShare {
  id: string;
  reference: string;
  files?: { clientId: string; received?: number; complete?: boolean }[];
}

export const prepare_share_attachment = (filePath: string) =>
  invoke_command<Outcome<PreparedFile>>("prepare_share_attachment", { filePath });

/** Takes a picture or a JSON text. */
export const prepare_share_bytes = (bytes: Blob) =>
  invoke_command<Outcome<PreparedFile>>("prepare_share_bytes", new RawBody(bytes));

export const clear_share_outbox = () => invoke_command<null>("clear_share_outbox");

/** The same `clientId` gives the same share again. */
export const create_share = (share: ShareRecord) =>
  invoke_command<Outcome<{ share: CreatedShare }>>("create_share", { share });

/** Tells its progress by the event "share-upload". */
export const upload_share_file = (upload: {
  shareId: string;
  clientId: string;
  path: string;
  received: number;
}) => invoke_command<Outcome>("upload_share_file", upload);

export const submit_share = (id: string) => invoke_command<Outcome<{ share: Share }>>("submit_share", { id });

export const withdraw_share = (id: string) => invoke_command<Outcome>("withdraw_share", { id });

export const get_shares = () => invoke_command<Outcome<{ shares: Share[] }>>("get_shares");

/** Also marks it as read. */
export const get_share = (id: string) =>
  invoke_command<Outcome<{ share: Share | null }>>("get_share", { id });

export const reply_share = (id: string, clientId: string, text: string) =>
  invoke_command<Outcome<{ message: ShareMessage | null }>>("reply_share", { id, clientId, text });
