import { readVevuderRecord, type VevuderRecord } from "@/domain/scleral";
import type { Side } from "@/domain/side";
import { joinPresent } from "@/domain/text";
import {
  controlTopoText,
  type EyeRecord,
  type FileView,
  isFollowupKind,
  isLocalId,
  isVevuderKind,
  type LocalDocument,
  localKindOf,
  takesTopography,
  topoFileFor,
} from "@/domain/visits";
import { wearerName } from "@/domain/wearers/wearer";
import type { OpenWearer } from "./state";
import type { VisitIndex } from "./visit-index";

const NONE = {};

const vevuderRecords = new WeakMap<LocalDocument, VevuderRecord>();

/** The same record for as long as the document is the same. */
function vevuderRecordOf(document: LocalDocument): VevuderRecord {
  const record = vevuderRecords.get(document) ?? readVevuderRecord(document.vevuder);
  vevuderRecords.set(document, record);
  return record;
}

/** What kind of file is open, and what its document holds. */
export function describeSelection(
  selectedWearer: OpenWearer | null,
  file: FileView | null,
  document: LocalDocument | null,
  index: VisitIndex,
) {
  const kind = localKindOf(index.wearerFiles, file?.fileId);
  const isLocalFile = isLocalId(file?.fileId);
  const isPlatformFile = file !== null && !isLocalFile;
  const isFollowupFile = isLocalFile && isFollowupKind(kind);
  const followUps = selectedWearer?.files.find(({ id }) => id === file?.fileId)?.lastFollowUp ?? 0;
  const member = <T extends object>(value: T | undefined): Partial<T> => value ?? NONE;

  return {
    selectedLocalKind: kind,
    isLocalFile,
    isVevuderFile: isVevuderKind(kind),
    isCalcFile: kind === "calcul",
    isManualFile: kind === "saisie",
    isFollowupFile,
    isControlFile: isFollowupFile && kind !== "renewal",
    canEditValues: isPlatformFile || kind === "calcul" || kind === "saisie",
    canChangeDesign: kind === "calcul" || (isPlatformFile && followUps === 0),

    controlData: member(document?.control),
    optimData: member(document?.optimisation),
    lensCorrections: member(document?.lensCorrections),
    controlTopoMeta: member(document?.controlTopos),
    vevuderData: document && isVevuderKind(kind) ? vevuderRecordOf(document) : null,
    optimAnswersOf: () => member(document?.optimAnswers),

    canAddTopography: (eye: EyeRecord | undefined, signedIn: boolean): boolean =>
      file !== null && takesTopography(index.wearerFiles, file.fileId, eye, signedIn),
    controlTopoLabel(side: Side): string | null {
      const topo = document?.controlTopos?.[side];
      return topo ? controlTopoText(topo) : null;
    },
    /** The file whose photo album this side shows: a follow-up shares its first file's. */
    albumOf(side: Side): string {
      if (!file) return "";
      return isFollowupFile ? (file.dossiers?.[side] ?? topoFileFor(file, side)) : file.fileId;
    },
    photoLabel: (id: string): string =>
      joinPresent([selectedWearer && wearerName(selectedWearer.wearer), index.fileLabel(id)]),
  };
}
