import type { Side } from "@/domain/side";
import type { Points } from "@/domain/topography";
import type { FileView, PlatformFile } from "@/domain/visits";
import type { WearerCard } from "@/domain/wearers/card";
import type { Wearer, WearerSearchRow } from "@/domain/wearers/wearer";

export interface WearerRow extends WearerSearchRow {
  lastLensModel?: string | null;
}

export interface WearerWithFiles {
  wearer: Wearer & { lastUpdate?: string | null };
  /** Oldest first. */
  files: PlatformFile[];
}

/** A wearer that the source was answered it does not give: unknown, or refused to this fitter. */
export const WEARER_NOT_GIVEN = "Porteur introuvable";

/** Where every screen reads from: the platform through the core, or the demonstration. Failures are French texts. */
export interface PhoneDataSource {
  kind: "orvane" | "demo";
  accountLabel(): Promise<string>;
  searchWearers(query: string): Promise<WearerRow[]>;
  /** Gives the number of wearers. */
  syncWearers(): Promise<number>;
  getWearer(id: string): Promise<WearerWithFiles>;
  /**
   * A wearer's row is pressed, and their screen opens when it is let go: a source that reads from afar starts
   * reading the wearer, and the screen's `getWearer` takes that read, on its way or already come.
   */
  pressWearer?(id: string): void;
  /**
   * What the device kept of the wearer when they were last read, before this start, and of their files: from
   * then on `lastRead` gives them, until the wearer read again replaces them. Null when nothing was kept.
   */
  keptWearer?(id: string): Promise<WearerWithFiles | null>;
  getFile(id: string): Promise<FileView>;
  getTopography(fileId: string, side: Side): Promise<Points | null>;
  getWearerInfo(id: string): Promise<WearerCard>;
  saveWearerInfo(id: string, data: WearerCard): Promise<void>;
  signOut(): Promise<void>;
  /**
   * What was read last of a wearer, a file or a topography, for a screen to show at once while it reads it
   * again. Undefined when nothing was; the demonstration, which makes its own at once, keeps none.
   */
  lastRead?: {
    wearer(id: string): WearerWithFiles | undefined;
    file(id: string): FileView | undefined;
    topography(fileId: string, side: Side): Points | null | undefined;
  };
}
