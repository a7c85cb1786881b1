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
  measuresLabel,
  orthoKSides,
  takesTopography,
  topoFileFor,
  untreatedSourceOf,
} from "@/domain/visits";
import { wearerName } from "@/domain/wearers/wearer";
import { lastResult } from "../last-result";
import type { OpenWearer } from "./state";
import type { VisitIndex } from "./visit-index";

const NONE = {};

const member = <T extends object>(value: T | undefined): Partial<T> => value ?? NONE;

const vevuderRecords = new WeakMap<LocalDocument, VevuderRecord>();

/** The same record for as long as the document is the same. */
function vevuderRecordOf(document: LocalDocument): VevuderRecord {
  const record = vevuderRecords.get(document) ?? readVevuderRecord(document.vevuder);
  vevuderRecords.set(document, record);
  return record;
}

type FileBySide = FileView["dossiers"];

/**
 * What kind of file is open, and what its document holds. Each function member stays the same object while
 * what it reads does, so that an edit of the eyes redraws none of the screens that only call it.
 */
export function selectionDescriber() {
  const optimAnswersOf = lastResult((answers: LocalDocument["optimAnswers"]) => () => member(answers));
  const canAddTopographyOn = lastResult(
    (fileId: string | undefined, known: VisitIndex["wearerFiles"]) =>
      (eye: EyeRecord | undefined, signedIn: boolean): boolean =>
        fileId !== undefined && takesTopography(known, fileId, eye, signedIn),
  );
  const controlTopoLabelOf = lastResult(
    (topos: LocalDocument["controlTopos"]) =>
      (side: Side): string | null => {
        const topo = topos?.[side];
        return topo ? controlTopoText(topo) : null;
      },
  );
  /** The file whose photo album a side shows: a follow-up shares its first file's. */
  const albumsOf = lastResult(
    (
      fileId: string | undefined,
      followup: boolean,
      dossiers: FileBySide,
      topoSources: FileBySide,
      topoFileId: string | undefined,
    ) =>
      (side: Side): string => {
        if (fileId === undefined) return "";
        return followup
          ? (dossiers?.[side] ?? topoFileFor({ fileId, topoSources, topoFileId }, side))
          : fileId;
      },
  );
  /**
   * What a side of a follow-up recalls as its initial measures: its file's, or for an ortho-K eye that took the
   * untreated cornea and refraction of its series' first file, that file's too.
   */
  const measuresLabelsOf = lastResult(
    (
      albumOf: (side: Side) => string,
      dossiers: FileBySide,
      topoSources: FileBySide,
      orthoK: string,
      known: VisitIndex["wearerFiles"],
      fileLabel: VisitIndex["fileLabel"],
    ) =>
      (side: Side): string => {
        const untreated = orthoK.includes(side) && untreatedSourceOf(known, { dossiers, topoSources }, side);
        return untreated
          ? measuresLabel(fileLabel, albumOf(side), untreated)
          : (fileLabel(albumOf(side)) ?? "dossier");
      },
  );
  const photoLabelsOf = lastResult(
    (selectedWearer: OpenWearer | null, fileLabel: VisitIndex["fileLabel"]) =>
      (id: string): string =>
        joinPresent([selectedWearer && wearerName(selectedWearer.wearer), fileLabel(id)]),
  );

  return (
    selectedWearer: OpenWearer | null,
    file: FileView | null,
    document: LocalDocument | null,
    index: VisitIndex,
  ) => {
    const kind = localKindOf(index.wearerFiles, file?.fileId);
    const isLocalFile = isLocalId(file?.fileId);
    const isPlatformFile = file !== null && !isLocalFile;
    const isFollowupFile = isLocalFile && isFollowupKind(kind);
    // A follow-up's design is that of its series. A file that the wearer's list does not hold may be one.
    const listed = selectedWearer?.files.find(({ id }) => id === file?.fileId);
    const albumOf = albumsOf(
      file?.fileId,
      isFollowupFile,
      file?.dossiers,
      file?.topoSources,
      file?.topoFileId,
    );

    return {
      /** For screens that show whether a file is open, but none of its eyes: they stay as they are on an edit. */
      fileOpen: file !== null,
      sentToOrvane: file?.sentToOrvane ?? null,
      selectedLocalKind: kind,
      isLocalFile,
      isVevuderFile: isVevuderKind(kind),
      isCalcFile: kind === "calcul",
      isManualFile: kind === "saisie",
      isFollowupFile,
      isControlFile: isFollowupFile && kind !== "renewal",
      canEditValues: isPlatformFile || kind === "calcul" || kind === "saisie",
      canChangeDesign:
        kind === "calcul" || (isPlatformFile && listed !== undefined && (listed.lastFollowUp ?? 0) === 0),

      controlData: member(document?.control),
      optimData: member(document?.optimisation),
      lensCorrections: member(document?.lensCorrections),
      controlTopoMeta: member(document?.controlTopos),
      vevuderData: document && isVevuderKind(kind) ? vevuderRecordOf(document) : null,
      optimAnswersOf: optimAnswersOf(document?.optimAnswers),

      canAddTopography: canAddTopographyOn(file?.fileId, index.wearerFiles),
      controlTopoLabel: controlTopoLabelOf(document?.controlTopos),
      albumOf,
      measuresLabelOf: measuresLabelsOf(
        albumOf,
        file?.dossiers,
        file?.topoSources,
        orthoKSides(file?.eyes ?? []).join(" "),
        index.wearerFiles,
        index.fileLabel,
      ),
      photoLabel: photoLabelsOf(selectedWearer, index.fileLabel),
    };
  };
}

export type Selection = ReturnType<ReturnType<typeof selectionDescriber>>;
