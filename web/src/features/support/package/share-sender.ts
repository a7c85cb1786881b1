import {
  type CreatedShare,
  clear_share_outbox,
  create_share,
  get_shares,
  submit_share,
  upload_share_file,
  withdraw_share,
} from "@/core/commands/shares";
import { listen } from "@/core/events";
import { errorText, succeeded } from "@/core/invoke";
import {
  type Composition,
  maskOf,
  type PreparedShareFile,
  type SharePackage,
  shareRecord,
} from "@/domain/support";
import { answerOf } from "../lists/answer";
import { build_package } from "./build-package";

export type Progress = { step: "prepare"; element: string } | { step: "send"; sent: number; total: number };

type Report = (progress: Progress) => void;

/** One share on the service, from before its creation until it is submitted. */
interface Draft {
  compositionKey: string;
  clientId: string;
  /** Its id once the creation has ended; null when no answer told it. Absent until a creation is tried. */
  id?: Promise<string | null>;
}

const packageKey = ({ scope, consultations, content, includeName }: Composition) =>
  JSON.stringify([scope, consultations.map(({ item }) => item.id), content, includeName]);

const compositionKey = (composition: Composition) =>
  JSON.stringify([packageKey(composition), composition.message.trim(), composition.worn]);

export const clearOutbox = () => clear_share_outbox().catch(() => null);

/** Waits for a creation under way. One whose answer was lost may have left a share, which the list tells. */
async function withdraw({ clientId, id: created }: Draft): Promise<void> {
  if (!created) return;
  const listed = async () =>
    (await succeeded(get_shares())).shares.find((share) => share.clientId === clientId)?.id;
  const id = (await created) ?? (await listed());
  if (id) await withdraw_share(id);
}

/**
 * The sending of one share window. After a failure, sending the same composition again prepares nothing and
 * sends only what the service lacks.
 */
export class ShareSender {
  private draft: Draft | null = null;
  private prepared: { key: string; built: SharePackage } | null = null;
  private running = new AbortController();

  get canResume(): boolean {
    return this.prepared !== null;
  }

  /** Null when it was cancelled. Rejects with the text of a failure. */
  async send(
    composition: Composition,
    report: Report,
  ): Promise<{ reference: string; skipped: string[] } | null> {
    this.running = new AbortController();
    const { signal } = this.running;
    try {
      const draft = this.draftFor(composition);
      const built = await this.packageFor(composition, report, signal);
      signal.throwIfAborted();

      report({ step: "send", sent: 0, total: totalBytes(built.files) });
      const creation = answerOf(
        create_share(shareRecord(draft.clientId, composition, built)),
        "share",
        "Partage refusé",
      );
      draft.id = creation.then(
        ({ id }) => id,
        () => null,
      );
      const share = await creation;
      await uploadFiles(share, built.files, report, signal);
      signal.throwIfAborted();
      await succeeded(submit_share(share.id), "Envoi non terminé");
      signal.throwIfAborted();

      this.draft = null;
      return { reference: share.reference, skipped: built.skipped };
    } catch (error) {
      if (signal.aborted) return null;
      throw error;
    }
  }

  /** Stops before the next step, and leaves nothing unsubmitted on the service or in the outbox. */
  close(): void {
    this.running.abort();
    this.dropDraft();
    this.prepared = null;
    void clearOutbox();
  }

  private dropDraft(): void {
    if (this.draft) withdraw(this.draft).catch(() => {});
    this.draft = null;
  }

  private draftFor(composition: Composition): Draft {
    const key = compositionKey(composition);
    if (this.draft?.compositionKey === key) return this.draft;
    this.dropDraft();
    this.draft = { compositionKey: key, clientId: crypto.randomUUID() };
    return this.draft;
  }

  private async packageFor(
    composition: Composition,
    report: Report,
    signal: AbortSignal,
  ): Promise<SharePackage> {
    const key = packageKey(composition);
    if (this.prepared?.key === key) return this.prepared.built;
    this.prepared = null;
    report({ step: "prepare", element: "" });
    await clearOutbox();
    const built = await build_package(
      composition.consultations,
      composition.content,
      maskOf(composition),
      (element) => {
        signal.throwIfAborted();
        report({ step: "prepare", element });
      },
    );
    this.prepared = { key, built };
    return built;
  }
}

const totalBytes = (files: readonly PreparedShareFile[]) =>
  files.reduce((sum, { sizeBytes }) => sum + sizeBytes, 0);

async function uploadFiles(
  share: CreatedShare,
  files: readonly PreparedShareFile[],
  report: Report,
  signal: AbortSignal,
) {
  const total = totalBytes(files);
  let finished = 0;
  const show = (sent: number) => report({ step: "send", sent: Math.min(total, finished + sent), total });

  for (const { clientId, path, label, sizeBytes } of files) {
    signal.throwIfAborted();
    const held = share.files?.find((file) => file.clientId === clientId);
    const stopListening = listen("share-upload", (event) => event.clientId === clientId && show(event.sent));
    try {
      const upload = { shareId: share.id, clientId, path, received: held?.received ?? 0 };
      if (!held?.complete) await succeeded(upload_share_file(upload), "envoi refusé");
    } catch (error) {
      throw `${label} : ${errorText(error)}`;
    } finally {
      stopListening();
    }
    finished += sizeBytes;
    show(0);
  }
}
