import { boundedCache } from "@/domain/cache";
import { measuredShare } from "./best-take";
import type { PreviewState, ScannedGroup, TopographyPreview } from "./exams";

interface PreviewCacheHost {
  load(group: ScannedGroup, thumbnail: boolean): Promise<TopographyPreview>;
  /** A thumbnail's state has changed. */
  onChange(): void;
  /** The last thumbnail that was waiting has been read. */
  onIdle(run: { read: number; failed: number; milliseconds: number }): void;
}

const CALLS_AT_A_TIME = 2;
const PENDING: PreviewState = { status: "pending" };

/**
 * Some instruments write every exam under the same file names, so the patient is part of the key, and so
 * is the time the files were written.
 */
const keyOf = ({ id, files, patient_info, stamp }: ScannedGroup) =>
  [id, patient_info?.full_name, stamp, ...files].join("\n");

/** Reads the previews of scanned exams a few at a time: full ones first, then visible thumbnails, then the rest. */
export class PreviewCache {
  private readonly thumbnails = new Map<string, PreviewState>();
  /** A full preview weighs megabytes: only the latest few are kept. */
  private readonly fullPreviews = boundedCache<string, Promise<TopographyPreview>>({
    name: "import: full previews of exams",
    most: 6,
    wearerData: true,
  });
  private readonly waitingFull: (() => Promise<unknown>)[] = [];
  private waiting = new Map<string, ScannedGroup>();
  private readonly reading = new Set<string>();
  private readonly visible = new Set<{ key: string }>();
  private readonly calls = new Set<Promise<unknown>>();
  private run: { start: number; read: number; failed: number } | null = null;

  constructor(private readonly host: PreviewCacheHost) {}

  stateOf(group: ScannedGroup): PreviewState {
    return this.thumbnails.get(keyOf(group)) ?? PENDING;
  }

  /** Takes the exams of a new scan: forgets those that are gone, reads the new ones, tries the failed ones again. */
  track(groups: readonly ScannedGroup[]): void {
    const current = new Map(groups.map((group) => [keyOf(group), group]));
    for (const key of this.thumbnails.keys()) if (!current.has(key)) this.thumbnails.delete(key);
    this.fullPreviews.clear();
    this.waiting = new Map(
      [...current].filter(([key]) => !this.thumbnails.get(key)?.preview && !this.reading.has(key)),
    );
    this.startCalls();
  }

  /** Reads this thumbnail ahead of the others, until the function returned is called. */
  showing(group: ScannedGroup): () => void {
    const mark = { key: keyOf(group) };
    this.visible.add(mark);
    return () => this.visible.delete(mark);
  }

  /** Reads these thumbnails ahead of the others; resolves once each is ready, failed or no longer tracked. */
  async settle(groups: readonly ScannedGroup[]): Promise<void> {
    const keys = groups.map(keyOf);
    const releases = groups.map((group) => this.showing(group));
    while (keys.some((key) => this.waiting.has(key) || this.reading.has(key))) await Promise.race(this.calls);
    for (const release of releases) release();
  }

  /** Every point of an exam. A failure is not remembered. */
  full(group: ScannedGroup): Promise<TopographyPreview> {
    const key = keyOf(group);
    const known = this.fullPreviews.get(key);
    if (known) return known;

    const preview = new Promise<TopographyPreview>((resolve, reject) => {
      this.waitingFull.push(() => this.host.load(group, false).then(resolve, reject));
    });
    preview.catch(() => this.fullPreviews.delete(key));
    this.fullPreviews.set(key, preview);
    this.startCalls();
    return preview;
  }

  private startCalls(): void {
    while (this.calls.size < CALLS_AT_A_TIME) {
      const call = this.waitingFull.shift()?.() ?? this.readNextThumbnail();
      if (!call) return;
      this.calls.add(call);
      void call.finally(() => {
        this.calls.delete(call);
        this.startCalls();
      });
    }
  }

  private readNextThumbnail(): Promise<void> | undefined {
    const key =
      [...this.visible].find(({ key }) => this.waiting.has(key))?.key ?? this.waiting.keys().next().value;
    const group = key === undefined ? undefined : this.waiting.get(key);
    return key !== undefined && group ? this.readThumbnail(key, group) : undefined;
  }

  private async readThumbnail(key: string, group: ScannedGroup): Promise<void> {
    this.run ??= { start: performance.now(), read: 0, failed: 0 };
    const { run } = this;
    this.waiting.delete(key);
    this.reading.add(key);
    try {
      const preview = await this.host.load(group, true);
      this.thumbnails.set(key, { status: "ready", preview, measuredShare: measuredShare(preview.points) });
      run.read++;
    } catch (error) {
      this.thumbnails.set(key, {
        status: "failed",
        error: error instanceof Error ? error.message : String(error),
      });
      run.failed++;
    }
    this.reading.delete(key);
    this.host.onChange();
    if (this.waiting.size > 0 || this.reading.size > 0) return;
    this.run = null;
    this.host.onIdle({ read: run.read, failed: run.failed, milliseconds: performance.now() - run.start });
  }
}
