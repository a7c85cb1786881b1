import type { ControlEntries } from "@/domain/follow-up";
import type { ReportData, ReportKind } from "@/domain/report";
import type { BySide } from "@/domain/side";
import type { FileView } from "@/domain/visits";
import type { Wearer } from "@/domain/wearers/wearer";

/** The consultation that a report is about. */
export interface ReportSubject {
  kind: ReportKind;
  wearer: Wearer;
  file: FileView;
  /** The file whose album holds each eye's photos. */
  albums: BySide<string>;
  motif?: string | null;
  fileDate?: string | null;
  prescriberId?: FileView["prescriberId"];
  topos: NonNullable<ReportData["topos"]>;
  control: ControlEntries;
}
