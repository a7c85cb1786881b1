import { errorText } from "@/core/invoke";
import { createQueue } from "@/core/queue";
import { boundedCache } from "@/domain/cache";
import { sameAsBefore } from "@/domain/json";
import type { Side } from "@/domain/side";
import type { Topography } from "@/domain/topography";
import {
  type FileView,
  type LocalFile,
  localFileView,
  type PlatformFile,
  type WearerNote,
} from "@/domain/visits";
import { detailAbout, type Wearer } from "@/domain/wearers/wearer";
import type { ImportState, Sources } from "@/features/import";
import type { Ask } from "@/ui/Confirm";
import type { Notify } from "@/ui/Toasts";
import { LocalDocuments } from "./local-documents";
import { NO_SESSION, type SessionState } from "./state";
import { indexVisits, type VisitIndex } from "./visit-index";

/** What the session needs of the areas around it, as of the latest render. */
export interface Surroundings {
  notify: Notify;
  /** Removes the toast shown under a key. */
  withdrawToast(key: string): void;
  ask: Ask;
  staff: boolean;
  showWearerPage(): void;
  loadCurrentLenses(): Promise<void>;
  rescanAll: Sources["rescanAll"];
  exams: Pick<ImportState, "patients" | "available" | "previews" | "readPatients">;
}

const NO_FILES: readonly PlatformFile[] = [];
/** How many earlier wearers' or files' readings are kept. */
const MOST_KEPT = 12;

/** A topography that an earlier wearer was shown, with whose it is and where it is stored. */
export interface EarlierTopography {
  wearerId: string;
  fileId: string;
  side: Side;
  topography: Topography;
}

/**
 * What a wearer opened on their latest file was shown when they were left: opened again, they show it at once
 * while it is read again. `latestId` is the file that the opening chose, whichever the fitter went on to.
 */
export interface EarlierWearer {
  wearerId: string;
  latestId: string;
  shown: Pick<SessionState, "localFiles" | "fileNames" | "fittingDates"> & { files: readonly PlatformFile[] };
}

/**
 * The session's state, outside React: after an `await`, an operation reads what is true now.
 * The operations are the functions of the modules beside this one, which all take it first.
 */
export class Workspace {
  state: SessionState = NO_SESSION;
  index: VisitIndex = indexVisits({ files: NO_FILES, localFiles: [] });

  /** They go up at each opening and closing, so that a late answer knows it is late. */
  readonly turns = { signIn: 0, wearer: 0, file: 0, notes: 0 };
  /** The open wearer's topographies that were shown last, by file and side. */
  readonly topographies = boundedCache<string, Topography>({
    name: "session: topographies of the open wearer",
    most: MOST_KEPT,
    wearerData: true,
  });
  /**
   * Those shown to earlier wearers, read again when their wearer opens again: one found unchanged is that very
   * object, so that the maps and pictures worked out of it are not worked out again.
   */
  readonly earlierTopographies = boundedCache<string, EarlierTopography>({
    name: "session: topographies of earlier wearers",
    most: MOST_KEPT,
    wearerData: true,
  });
  /** Those on their way: screens that ask for one together get the same, and what is worked out of it once. */
  readonly topographyReads = new Map<string, Promise<Topography | null>>();
  /** Platform files' details on their way: a file opened while it is read ahead waits for the same answer. */
  readonly detailReads = new Map<string, Promise<FileView>>();
  /** The wearer opened last on their latest file, until another opens. */
  openedOnLatest: Omit<EarlierWearer, "shown"> | null = null;
  /** What earlier wearers were shown, by wearer. */
  readonly earlierWearers = boundedCache<string, EarlierWearer>({
    name: "session: earlier wearers",
    most: MOST_KEPT,
    wearerData: true,
  });
  /** The notes that earlier wearers were shown, by wearer: one opened again shows them while they are read. */
  readonly earlierNotes = boundedCache<string, readonly WearerNote[]>({
    name: "session: notes of earlier wearers",
    most: MOST_KEPT,
    wearerData: true,
  });
  /** The platform files whose notes were synchronised since the program started. */
  readonly refreshedNotes = new Set<string>();
  /** Edits of eyes and lenses run in the order typed. `copies` says where a burst put each platform file's. */
  readonly edits = { inTurn: createQueue(), waiting: 0, copies: new Map<string, string>() };
  readonly documents = new LocalDocuments({ onWritten: (id, file) => this.showWritten(id, file) });
  /** The files a topography is being added to, from the question until the answer: one at a time each. */
  readonly addingTopography = new Set<string>();

  private readonly listeners = new Set<() => void>();

  constructor(private readonly surroundings: { readonly current: Surroundings }) {}

  get around(): Surroundings {
    return this.surroundings.current;
  }

  get wearer() {
    return this.state.selectedWearer?.wearer;
  }

  subscribe(listener: () => void): () => void {
    this.listeners.add(listener);
    return () => void this.listeners.delete(listener);
  }

  set(changes: Partial<SessionState>): void {
    if (Object.entries(changes).every(([key, value]) => value === this.state[key as keyof SessionState]))
      return;
    this.state = { ...this.state, ...changes };
    const { selectedWearer, localFiles, fileNames: names } = this.state;
    const files = selectedWearer?.files ?? NO_FILES;
    const indexed = this.index.wearerFiles;
    if (files !== indexed.files || localFiles !== indexed.localFiles || names !== indexed.names) {
      this.index = indexVisits({ files, localFiles, names });
    }
    for (const listener of this.listeners) listener();
  }

  /** A test that stays true until the next opening or closing of that kind. */
  stillSame(kind: keyof Workspace["turns"]): () => boolean {
    const turn = this.turns[kind];
    return () => this.turns[kind] === turn;
  }

  /**
   * The toasts of an operation begun for `wearer`, the one open by default. Should it end once another wearer
   * is open, or none, its toasts say first whom they are of: the fitter reads them over another page.
   */
  notifierFor(wearer: Pick<Wearer, "id" | "lastName" | "firstName"> | undefined = this.wearer): Notify {
    return (kind, title, message, options) => {
      const said = wearer ? detailAbout(wearer, this.wearer?.id, message) : message;
      this.around.notify(kind, title, said, options);
    };
  }

  /**
   * Runs an operation. Its failure becomes an error toast of this title, and the answer false. Its toasts are
   * those of the wearer open when it was asked for, unless it says otherwise.
   */
  async attempt(
    failureTitle: string | ((reason: string) => string),
    operation: () => Promise<unknown>,
    notify: Notify = this.notifierFor(),
  ): Promise<boolean> {
    try {
      await operation();
      return true;
    } catch (error) {
      const reason = errorText(error);
      notify("error", typeof failureTitle === "string" ? failureTitle : failureTitle(reason), reason);
      return false;
    }
  }

  /** Shows a local file in place of the selected one. What did not change stays the same object, and is not redrawn. */
  showLocalFile(id: string, { data }: Pick<LocalFile, "data">): void {
    const { selectedFile: shown, fileDocument: former } = this.state;
    const fileDocument = sameAsBefore(former, data);
    const view = localFileView(this.index.wearerFiles, id, { data: fileDocument });
    const selectedFile = sameAsBefore(shown, { ...view, notes: shown?.fileId === id ? shown.notes : [] });
    this.set({ currentFileId: id, selectedFile, fileDocument, fileLoading: false, fileNotice: [] });
  }

  private showWritten(id: string, file: LocalFile): void {
    const { localFiles, selectedFile } = this.state;
    if (localFiles.some((listed) => listed.id === id && listed.kind !== file.kind)) {
      this.set({
        localFiles: localFiles.map((listed) => (listed.id === id ? { ...listed, kind: file.kind } : listed)),
      });
    }
    if (selectedFile?.fileId === id) this.showLocalFile(id, file);
  }
}
