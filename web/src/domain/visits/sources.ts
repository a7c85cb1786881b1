import type { Side } from "../side";
import type { LocalFile } from "./document";
import { type EyeRecord, MEASURE_KEYS } from "./eye";
import { type FileView, localKindOf, type WearerFiles } from "./files";
import { isCalculationKind, isLocalId } from "./kinds";

/** The eyes of a file, and for each side the files that its topography, album and lens come from. */
export interface FileEyes {
  eyes: EyeRecord[];
  topoOf(side: Side): string;
  dossierOf(side: Side): string;
  lensOf(side: Side): string;
  /**
   * The first file of the series, with its eyes whose untreated cornea the ortho-K eyes took in place of their
   * own.
   */
  corneaFrom?: { fileId: string; eyes: readonly EyeRecord[] };
}

/** The file that holds the topography which this file shows for a side. */
export const topoFileFor = (file: Omit<FileView, "eyes" | "notes">, side: Side): string =>
  file.topoSources?.[side] ?? file.topoFileId ?? file.fileId;

/** The file whose topography a file uses. `source` is the one that its document names, if any. */
export function topoSourceFor({ localFiles }: WearerFiles, id: string, source?: string | null): string {
  if (!isLocalId(id)) return id;
  return source ?? localFiles.find((file) => file.id === id)?.sourceFileId ?? id;
}

/**
 * The first file of a platform follow-up's series, whose maps were taken before any lens was worn. Null for a
 * file that is no platform follow-up.
 */
export const seriesFirstFile = ({ files }: WearerFiles, id: string): string | null =>
  files.find((file) => file.id === id)?.followUpOf ?? null;

/**
 * The first file of the series whose untreated cornea, with its refraction, a side of a follow-up record took in
 * place of the moulded one of the platform follow-up the side comes from: that side's topography is then the
 * first file's. Null for a side that kept the measures of its own file.
 */
export function untreatedSourceOf(
  known: WearerFiles,
  { dossiers, topoSources }: Pick<FileView, "dossiers" | "topoSources">,
  side: Side,
): string | null {
  const dossier = dossiers?.[side];
  const first = dossier ? seriesFirstFile(known, dossier) : null;
  return first !== null && topoSources?.[side] === first ? first : null;
}

/**
 * Whether a platform file is a follow-up, and of which series, only the wearer's list of files tells: a file
 * shown before that list is read, or when it cannot be, is neither known as a first file nor as a follow-up.
 */
export const isListed = ({ files }: WearerFiles, id: string): boolean => files.some((file) => file.id === id);

/** Why what hangs on a platform file's series waits, or is refused, while the wearer's list does not hold it. */
export const UNLISTED_FILE =
  "Dossiers du porteur non lus : la cornée d'avant l'ortho-K de ce dossier n'est pas connue.";

/** What a lens is fitted on of the cornea: the keratometry that a topography gives. */
const CORNEA_KEYS = ["kFlat", "kSteep", "keratometryAxis", "eccentricity", "steepEccentricity"] as const;

/** The eye with the cornea of another record of it; its refraction and lens stay. */
export const withCorneaOf = (eye: EyeRecord, other: EyeRecord): EyeRecord => ({
  ...eye,
  ...Object.fromEntries(CORNEA_KEYS.map((key) => [key, other[key] ?? null])),
});

/** What is measured through the cornea: under ortho-K, through the cornea that the lens has moulded. */
const REFRACTION_KEYS = ["sphere", "cylinder", "axis"] as const;

/**
 * The eyes as a lens is computed for them. An ortho-K eye that took the untreated cornea of its series' first
 * file takes that file's refraction with it: the one measured since was measured through the moulded cornea, and
 * a lens computed on the untreated cornea for what is left of the myopia would correct almost nothing.
 */
export function eyesToCompute({ eyes, corneaFrom }: Pick<FileEyes, "eyes" | "corneaFrom">): EyeRecord[] {
  if (!corneaFrom) return eyes;
  return eyes.map((eye) => {
    const before = corneaFrom.eyes.find(({ side }) => side === eye.side);
    if (!before) return eye;
    return { ...eye, ...Object.fromEntries(REFRACTION_KEYS.map((key) => [key, before[key] ?? null])) };
  });
}

export function localFileView(
  known: WearerFiles,
  fileId: string,
  { data }: Pick<LocalFile, "data">,
): FileView {
  const { eyes, lensSources, topoSources, dossiers, sentToOrvane } = data;
  const topoFileId = topoSourceFor(known, fileId, data.sourceFileId);
  return { fileId, eyes, notes: [], topoFileId, lensSources, topoSources, dossiers, sentToOrvane };
}

export const platformFileEyes = (file: FileView): FileEyes => ({
  eyes: file.eyes,
  topoOf: (side) => topoFileFor(file, side),
  dossierOf: () => file.fileId,
  lensOf: () => file.fileId,
});

export function localFileEyes(known: WearerFiles, id: string, file: LocalFile): FileEyes {
  const { eyes, dossiers, lensSources, optimisation, lensCorrections } = file.data;
  const topoOf = (side: Side) => topoFileFor(localFileView(known, id, file), side);
  if (isCalculationKind(file.kind)) return { eyes, topoOf, dossierOf: () => id, lensOf: () => id };
  return {
    eyes,
    topoOf,
    dossierOf: (side) => dossiers?.[side] ?? topoOf(side),
    lensOf: (side) => (optimisation?.[side] || lensCorrections?.[side] ? id : (lensSources?.[side] ?? id)),
  };
}

/**
 * The platform files a topography under a file's last follow-up, so a file that has some takes none. Whether a
 * platform file has follow-ups, or is one, only its wearer's list of files tells: while that list does not
 * hold it (not read yet, or unreadable), it takes none either.
 */
export function takesTopography(
  known: WearerFiles,
  id: string,
  eye: EyeRecord | undefined,
  signedIn: boolean,
): boolean {
  if (!eye || eye.hasTopography || eye.unavailable) return false;
  if (isLocalId(id)) return isCalculationKind(localKindOf(known, id));
  const listed = known.files.find((file) => file.id === id);
  return (
    signedIn &&
    listed !== undefined &&
    !listed.followUpOf &&
    !known.files.some((file) => file.followUpOf === id)
  );
}

const DEEPEST_NOTE_CHAIN = 4;

/** The file that takes a note written on a consultation: the platform file it comes from, when there is one. */
export function noteTargetOf({ files, localFiles }: WearerFiles, id: string): string {
  let reached: string | null | undefined = id;
  for (let step = 0; step < DEEPEST_NOTE_CHAIN && isLocalId(reached); step++) {
    reached = localFiles.find((file) => file.id === reached)?.sourceFileId;
  }
  return files.find((file) => file.id === reached)?.id ?? id;
}

/** The eye with the measures of `source`: the very same object when none differs. */
export function withMeasuresOf(eye: EyeRecord, source: EyeRecord | undefined): EyeRecord {
  const differing = source ? MEASURE_KEYS.filter((key) => (source[key] ?? null) !== (eye[key] ?? null)) : [];
  if (differing.length === 0) return eye;
  return { ...eye, ...Object.fromEntries(differing.map((key) => [key, source?.[key] ?? null])) };
}
