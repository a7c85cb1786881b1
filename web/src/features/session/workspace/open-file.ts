import { readAttachments } from "@/core/commands/attachments";
import { get_file_details } from "@/core/commands/files";
import { errorText, succeeded } from "@/core/invoke";
import { sameAsBefore } from "@/domain/json";
import { SIDES, type Side } from "@/domain/side";
import {
  type EyeRecord,
  eyeOf,
  type FileEyes,
  type FileView,
  isCalculationKind,
  isFollowupKind,
  isListed,
  isLocalId,
  type LocalDocument,
  localFileEyes,
  localFileView,
  orthoKSides,
  platformFileEyes,
  seriesFirstFile,
  UNLISTED_FILE,
  type WearerFiles,
  withCorneaOf,
  withMeasuresOf,
} from "@/domain/visits";
import { loadFileNotes, noteDetailsRead } from "./notes";
import { NO_FILE, type SessionState, withFileDetails } from "./state";
import { autoLoadTopos, readBeforeShowing, readTopography } from "./topographies";
import type { Workspace } from "./workspace";

export const NO_ANSWER = "Orvane n'a pas répondu.";
/** The core's answer for a file that the platform no longer has, or no longer lets this account read. */
const FILE_GONE = "Dossier introuvable";

const isGone = (error: unknown) => errorText(error) === FILE_GONE;

/** Reads a platform file into the details cache. Rejects with the reason. */
export async function fetchDetails(workspace: Workspace, id: string): Promise<FileView> {
  const sameUser = workspace.stillSame("signIn");
  const reply = await succeeded(get_file_details(id), NO_ANSWER).catch((error: unknown) => {
    // A copy of a file that is gone is not to be shown, nor taken over by a new record, as if it were still there.
    if (sameUser() && isGone(error)) forgetDetails(workspace, id);
    throw error;
  });
  if (sameUser()) noteDetailsRead(workspace, id, reply);
  const { fileCache } = workspace.state;
  const known = fileCache.get(id);
  // The notes are read apart: taking the reply's would redraw an unchanged file twice.
  const details = sameAsBefore(known, { ...reply, notes: known?.notes ?? reply.notes });
  if (sameUser() && details !== known) {
    const open = workspace.index.wearerFiles.files;
    workspace.set({ fileCache: withFileDetails(fileCache, id, details, open) });
  }
  return details;
}

function forgetDetails(workspace: Workspace, id: string): void {
  const { fileCache } = workspace.state;
  if (!fileCache.has(id)) return;
  const kept = new Map(fileCache);
  kept.delete(id);
  workspace.set({ fileCache: kept });
}

/** As `fetchDetails`, but one read of the file that is still on its way serves this one too. */
export function readDetails(workspace: Workspace, id: string): Promise<FileView> {
  const { detailReads: reads } = workspace;
  const known = reads.get(id);
  if (known) return known;
  const reading = fetchDetails(workspace, id).finally(() => {
    if (reads.get(id) === reading) reads.delete(id);
  });
  reads.set(id, reading);
  return reading;
}

export function closeFile(workspace: Workspace): void {
  void workspace.documents.flush();
  workspace.turns.file += 1;
  workspace.set({ ...NO_FILE, fileTurn: workspace.state.fileTurn + 1 });
}

export interface FileOpening {
  /** A platform file's details just read: they are not asked for again. */
  fresh?: FileView;
  /** Called as a platform file's details are asked for: what it asks the core for is answered with them. */
  alongside?(): void;
  /** Called as it is shown: what it asks for then holds up neither its details nor its maps. */
  whenShown?(): void;
  /** What the first drawing of the file also shows: it is set with the file. */
  withFile?: Partial<SessionState>;
}

/** Shows a file of the open wearer. Resolves once it is loaded or has failed; never rejects. */
export async function openFileDetails(
  workspace: Workspace,
  id: string,
  opening: FileOpening = {},
): Promise<void> {
  closeFile(workspace);
  workspace.set({ currentFileId: id, fileLoading: true });
  const wanted = workspace.stillSame("file");
  try {
    if (isLocalId(id)) await openLocalFile(workspace, id, wanted, opening);
    else await openPlatformFile(workspace, id, wanted, opening);
  } catch (error) {
    if (!wanted()) return;
    // A copy shown at once stays over a failed read, unless the platform says that the file is gone.
    const gone = isGone(error);
    if (!gone && workspace.state.selectedFile) return;
    const left = gone ? { ...NO_FILE, currentFileId: id } : {};
    workspace.set({ ...left, ...opening.withFile, fileError: errorText(error), fileLoading: false });
  }
}

/** The file's warnings, then why an eye is shown from the copy kept here: out of reach, or turned down. */
function noticesOf({ warnings = [], eyes }: FileView): string[] {
  const cached = eyes.filter((eye) => eye.fromCache);
  if (cached.length === 0) return warnings;
  const unreached = cached.filter((eye) => eye.refusedStatus === undefined).map((eye) => eye.side);
  const shown = unreached.length > 1 ? "affichés" : "affiché";
  return [
    ...warnings,
    ...(unreached.length > 0
      ? [`Orvane injoignable : ${unreached.join(" et ")} ${shown} depuis la copie locale.`]
      : []),
    ...cached.flatMap(({ side, refusedStatus }) =>
      refusedStatus === undefined
        ? []
        : [`Orvane a refusé l'œil ${side} (erreur ${refusedStatus}) : affiché depuis la copie locale.`],
    ),
  ];
}

async function openPlatformFile(
  workspace: Workspace,
  id: string,
  wanted: () => boolean,
  { fresh, alongside, whenShown, withFile }: FileOpening,
): Promise<void> {
  // A file read before shows at once; one read now waits a moment for its topographies, so that its cards are
  // drawn once, with their maps. A platform file's albums are its own, and are read meanwhile.
  const albums = () => SIDES.map((side) => readAttachments(id, side));
  async function show(selectedFile: FileView, notices: string[], atOnce: boolean) {
    const reads = atOnce ? undefined : readBeforeShowing(workspace, selectedFile, albums);
    if (reads) await reads;
    if (!wanted()) return;
    whenShown?.();
    const fileNotice = sameAsBefore(workspace.state.fileNotice, notices);
    workspace.set({ ...withFile, selectedFile, fileNotice, fileLoading: false });
    autoLoadTopos(workspace, selectedFile);
  }
  const cached = workspace.state.fileCache.get(id);
  const shownCached = cached && !fresh ? show(cached, [], true) : undefined;
  // A platform file's maps are stored under the file itself, unless it is a follow-up that shows its series'
  // first ones: those that this workstation keeps are read while its details are asked for, not after.
  if (!cached && !fresh) for (const side of SIDES) readTopography(workspace, id, side).catch(() => null);
  const reading = fresh ? Promise.resolve(fresh) : readDetails(workspace, id);
  alongside?.();
  let details: FileView;
  try {
    details = await reading;
  } finally {
    await shownCached;
  }
  if (!wanted()) return;
  await show(details, noticesOf(details), shownCached !== undefined);
  await loadFileNotes(workspace);
}

async function openLocalFile(
  workspace: Workspace,
  id: string,
  wanted: () => boolean,
  { withFile }: FileOpening,
): Promise<void> {
  const { kind, data } = await workspace.documents.read(id);
  const eyes = isFollowupKind(kind) ? await withDossierMeasures(workspace, data) : null;
  // The next opening copies the measures again, so a failure here loses nothing.
  if (eyes) await workspace.documents.rewrite(id, () => ({ eyes })).catch(() => {});
  if (!wanted()) return;
  const shown = { data: { ...data, eyes: eyes ?? data.eyes } };
  const reads = readBeforeShowing(workspace, localFileView(workspace.index.wearerFiles, id, shown));
  if (reads) await reads;
  if (!wanted()) return;
  if (withFile) workspace.set(withFile);
  workspace.showLocalFile(id, shown);
  if (workspace.state.selectedFile) autoLoadTopos(workspace, workspace.state.selectedFile);
  await loadFileNotes(workspace);
}

/** A follow-up's eyes with the measures that their local calculation has now. Null when they have them already. */
async function withDossierMeasures(workspace: Workspace, data: LocalDocument): Promise<EyeRecord[] | null> {
  const refreshed = data.eyes.map(async (eye) => {
    const id = data.dossiers?.[eye.side] ?? data.lensSources?.[eye.side];
    const source = id && isLocalId(id) ? await workspace.documents.read(id).catch(() => null) : null;
    return source && isCalculationKind(source.kind)
      ? withMeasuresOf(eye, eyeOf(source.data.eyes, eye.side))
      : eye;
  });
  const eyes = await Promise.all(refreshed);
  return eyes.some((eye, place) => eye !== data.eyes[place]) ? eyes : null;
}

/** The eyes of any file of the open wearer, without showing it. Null when it cannot be read. */
export async function loadFileEyes(workspace: Workspace, id: string): Promise<FileEyes | null> {
  try {
    if (isLocalId(id))
      return localFileEyes(workspace.index.wearerFiles, id, await workspace.documents.read(id));
    return platformFileEyes(workspace.state.fileCache.get(id) ?? (await fetchDetails(workspace, id)));
  } catch {
    return null;
  }
}

/** Resolves once the open wearer's list of files is read, or has failed, or another wearer is open. */
function filesRead(workspace: Workspace): Promise<void> {
  const sameWearer = workspace.stillSame("wearer");
  return new Promise((resolve) => {
    if (!workspace.state.filesLoading) return resolve();
    const unsubscribe = workspace.subscribe(() => {
      if (workspace.state.filesLoading && sameWearer()) return;
      unsubscribe();
      resolve();
    });
  });
}

/**
 * The lists that tell a platform file's series: `known`, once they hold the file. Those of the open wearer are
 * waited for while they are being read. Rejects with the reason when they do not hold it after all.
 */
async function listsHolding(workspace: Workspace, id: string, known: WearerFiles): Promise<WearerFiles> {
  if (isLocalId(id) || isListed(known, id)) return known;
  if (known === workspace.index.wearerFiles) {
    const sameWearer = workspace.stillSame("wearer");
    await filesRead(workspace);
    const read = workspace.index.wearerFiles;
    if (sameWearer() && isListed(read, id)) return read;
  }
  throw UNLISTED_FILE;
}

/**
 * The eyes of a file as a new record takes them over. A platform follow-up's maps of an ortho-K eye were taken on
 * the cornea that the lens had moulded: such an eye takes the map and the keratometry of the first file of the
 * series, when that one has a map of the side, so that the treatment is judged and the lens computed against the
 * untreated cornea. `known` are the lists of the wearer whose file it is, as they were when the record was asked
 * for: another wearer may be open by now. Null when either file cannot be read; rejects with the reason when the
 * lists do not tell whether the file is a follow-up.
 */
export async function untreatedEyes(
  workspace: Workspace,
  id: string,
  source: FileEyes,
  known: WearerFiles = workspace.index.wearerFiles,
): Promise<FileEyes | null> {
  const sides = orthoKSides(source.eyes);
  if (sides.length === 0) return source;
  const first = seriesFirstFile(await listsHolding(workspace, id, known), id);
  if (!first) return source;
  const untreated = await loadFileEyes(workspace, first);
  if (!untreated) return null;
  const mapped = sides.filter((side) => eyeOf(untreated.eyes, side)?.hasTopography === true);
  const firstEye = (side: Side) => (mapped.includes(side) ? eyeOf(untreated.eyes, side) : undefined);
  return {
    ...source,
    ...(mapped.length > 0 && {
      corneaFrom: { fileId: first, eyes: mapped.flatMap((side) => firstEye(side) ?? []) },
    }),
    eyes: source.eyes.map((eye) => {
      const before = firstEye(eye.side);
      return before ? withCorneaOf(eye, before) : eye;
    }),
    topoOf: (side) => (firstEye(side) ? untreated.topoOf(side) : source.topoOf(side)),
  };
}

/**
 * The eyes of any file of the open wearer, as a new follow-up takes them over (see `untreatedEyes`). `known` are
 * the lists of the wearer whose file it is, when they were taken before another wearer may have opened.
 */
export async function loadEyesToTakeOver(
  workspace: Workspace,
  id: string,
  known: WearerFiles = workspace.index.wearerFiles,
): Promise<FileEyes | null> {
  const source = await loadFileEyes(workspace, id);
  return source && untreatedEyes(workspace, id, source, known);
}
