import { delete_local_file, get_local_file, update_local_file } from "@/core/commands/local-files";
import type { LocalMaps } from "@/core/commands/topographies";
import { succeeded } from "@/core/invoke";
import { createQueue } from "@/core/queue";
import { boundedCache, sameAccount } from "@/domain/cache";
import type { LocalDocument, LocalFile, LocalKind } from "@/domain/visits";

const SAVE_DELAY_MS = 400;

// Enough for the files edited in turn on one wearer's page; one gone is read again from the store.
const MOST_WRITTEN = 8;

/** How a write reads the stored file first. */
interface WriteOptions {
  /** The kind that the written document gives the file. */
  kindOf?: (document: LocalDocument) => LocalKind;
  /** The reason given when the file cannot be read and the core says not why. */
  unreadable?: string;
  /** Maps written with the document: neither is written without the other. */
  topographies?: LocalMaps;
}

const NOT_FOUND = "Suivi local introuvable";

interface Listener {
  /** The file was written. Its document includes what was typed meanwhile. */
  onWritten(id: string, file: LocalFile): void;
}

/** Tells the fitter why a draft could not be written. */
export type DraftFailure = (error: unknown) => void;

/** Members that are on screen and not yet in the cache. */
interface Draft {
  members: Partial<LocalDocument>;
  failed: DraftFailure;
}

/**
 * The one way to the documents of local files. Reads and writes take turns, and each write starts from what
 * is stored, so none undoes another. A draft belongs to its file, whichever is open, until it is written.
 * Since nothing else writes them, what a write stored is what the next write of that file starts from:
 * a burst of edits reads the file once.
 */
export class LocalDocuments {
  private readonly inTurn = createQueue();
  private readonly drafts = new Map<string, Draft>();
  /** What the last write stored of each file: another account's sign-in forgets it. */
  private readonly written = boundedCache<string, LocalFile>({
    name: "session: local files as written last",
    most: MOST_WRITTEN,
    wearerData: true,
  });
  private timer?: ReturnType<typeof setTimeout>;

  constructor(private readonly listener: Listener) {}

  /** Rejects with the reason. */
  read(id: string, unreadable = NOT_FOUND): Promise<LocalFile> {
    return this.inTurn(async () => this.withDraft(id, await stored(id, unreadable)));
  }

  /** Writes the members that `change` answers, or nothing when it answers none. Rejects with the reason. */
  rewrite(
    id: string,
    change: (file: LocalFile) => Partial<LocalDocument> | undefined,
    options: WriteOptions = {},
  ): Promise<void> {
    return this.inTurn(() => this.write(id, change, options));
  }

  /** Keeps the members for the file's next write. Should it fail, `failed` tells why. */
  hold(id: string, members: Partial<LocalDocument>, failed: DraftFailure): void {
    this.drafts.set(id, { members: { ...this.drafts.get(id)?.members, ...members }, failed });
  }

  /** Writes the drafts once the typing has paused. */
  flushSoon(): void {
    clearTimeout(this.timer);
    this.timer = setTimeout(() => this.flush(), SAVE_DELAY_MS);
  }

  /** Resolves once every write asked for so far has ended. A draft that cannot be written is reported and kept. */
  flush(): Promise<void> {
    clearTimeout(this.timer);
    return this.inTurn(async () => {
      for (const [id, { failed }] of [...this.drafts]) await this.write(id, () => ({})).catch(failed);
    });
  }

  remove(id: string): Promise<void> {
    return this.inTurn(async () => {
      this.written.delete(id);
      await succeeded(delete_local_file(id));
      this.drafts.delete(id);
    });
  }

  private async write(
    ...[id, change, { kindOf, unreadable = NOT_FOUND, topographies } = {}]: Parameters<
      LocalDocuments["rewrite"]
    >
  ): Promise<void> {
    const file = this.withDraft(id, this.written.get(id) ?? (await stored(id, unreadable)));
    const draft = this.drafts.get(id);
    const members = change(file);
    if (!members) return;
    const data = { ...file.data, ...members };
    const kind = kindOf?.(data);
    // After a failure, what is stored is not known any more.
    this.written.delete(id);
    const sameAccountStill = sameAccount();
    await succeeded(update_local_file(id, data, kind, topographies));
    const saved = { ...file, kind: kind ?? file.kind, data };
    if (sameAccountStill()) this.written.set(id, saved);
    if (this.drafts.get(id) === draft) this.drafts.delete(id);
    this.listener.onWritten(id, this.withDraft(id, saved));
  }

  private withDraft(id: string, file: LocalFile): LocalFile {
    return { ...file, data: { ...file.data, ...this.drafts.get(id)?.members } };
  }
}

const stored = async (id: string, unreadable: string) =>
  (await succeeded(get_local_file(id), unreadable)).file;
