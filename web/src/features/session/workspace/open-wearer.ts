import { get_wearer_details } from "@/core/commands/files";
import { onFirstInput } from "@/core/idle";
import { errorText, succeeded } from "@/core/invoke";
import { parseDate } from "@/domain/dates";
import { sameAsBefore } from "@/domain/json";
import { SIDES } from "@/domain/side";
import { type FileView, isLocalId, newestFirst, type PlatformFile } from "@/domain/visits";
import type { Wearer, WearerSearchRow } from "@/domain/wearers/wearer";
import { loadLocalFiles } from "./local-files";
import { loadNames } from "./names";
import { closeFile, NO_ANSWER, openFileDetails, readDetails } from "./open-file";
import { NO_SESSION, NO_WEARER, type OpenWearer, type ParkedSession, type SessionState } from "./state";
import { keepEarlier, readEarlierAgain, readTopography } from "./topographies";
import type { EarlierWearer, Workspace } from "./workspace";

const MOST_PREFETCHED = 7;

/** What the open wearer, opened on their latest file, was shown, for when they open again. */
function keepShown(workspace: Workspace): void {
  const { openedOnLatest: opened, state } = workspace;
  const files = state.selectedWearer?.files;
  if (!opened || opened.wearerId !== workspace.wearer?.id || !files) return;
  const { localFiles, fileNames, fittingDates } = state;
  workspace.earlierWearers.set(opened.wearerId, {
    ...opened,
    shown: { files, localFiles, fileNames, fittingDates },
  });
}

/** The toast of a wearer's files that cannot be read. */
const WEARER_FILES = "wearer-files";

/**
 * Forgets the open wearer and all that was theirs, and shows the next one, if any, with `shown` of theirs when
 * it is known.
 */
function changeWearer(
  workspace: Workspace,
  next: OpenWearer | null,
  filesLoading = false,
  shown: Partial<SessionState> = {},
): () => boolean {
  const { controlAsk, localCalc, manualLens } = workspace.state;
  controlAsk?.answer(null);
  keepShown(workspace);
  workspace.openedOnLatest = null;
  closeFile(workspace);
  workspace.turns.wearer += 1;
  keepEarlier(workspace);
  workspace.topographyReads.clear();
  // Said of the wearer left, it would stay over the next screen.
  workspace.around.withdrawToast(WEARER_FILES);
  workspace.set({
    ...NO_WEARER,
    selectedWearer: next,
    filesLoading,
    // Read again once their files are known: unchanged, they draw nothing more.
    wearerNotes: (next && workspace.earlierNotes.get(next.wearer.id)) ?? NO_WEARER.wearerNotes,
    localCalc: localCalc?.wearer.id === next?.wearer.id ? localCalc : null,
    manualLens: manualLens?.wearer.id === next?.wearer.id ? manualLens : null,
    ...shown,
  });
  if (next) {
    workspace.around.showWearerPage();
    void loadNames(workspace, next.wearer.id);
  }
  return workspace.stillSame("wearer");
}

export function closeWearer(workspace: Workspace): void {
  changeWearer(workspace, null);
}

/** Leaves nothing of this user's work for the next one. */
export function resetSession(workspace: Workspace): void {
  closeWearer(workspace);
  workspace.earlierTopographies.clear();
  workspace.earlierWearers.clear();
  workspace.earlierNotes.clear();
  workspace.detailReads.clear();
  workspace.turns.signIn += 1;
  workspace.set({ ...NO_SESSION, currentLenses: workspace.state.currentLenses });
}

const timeOf = (file: { createdAt?: string | null }) => parseDate(file.createdAt)?.getTime() ?? 0;

const withLens = (details: FileView | null | undefined) =>
  details?.eyes.some((eye) => eye.lens?.model) === true;

/**
 * The newest file that has something to show: a follow-up without a lens is passed over. With the details
 * read to judge it, when they were. `cached` also judges a follow-up on the details read before, which are
 * shown at once and read again: one found to have lost its lens is then passed over after all.
 */
async function choosePlatformFile(
  workspace: Workspace,
  files: readonly PlatformFile[],
  wanted: () => boolean,
  cached: boolean,
  judging: (id: string) => void,
): Promise<{ file?: PlatformFile; details?: FileView; judgedOnCache?: boolean }> {
  const candidates = [...files].sort(newestFirst);
  for (const file of candidates) {
    if (!file.followUpOf || !wanted()) return { file };
    if (cached && withLens(workspace.state.fileCache.get(file.id))) return { file, judgedOnCache: true };
    // Those of its maps that this workstation keeps are read with its details, for the file that opens.
    for (const side of SIDES) readTopography(workspace, file.id, side).catch(() => null);
    const reading = readDetails(workspace, file.id);
    judging(file.id);
    const details = await reading.catch(() => null);
    if (details && withLens(details)) return { file, details };
  }
  return { file: candidates.at(0) };
}

/** Reads ahead the other files that the time line draws with their details, the first of each family, or the rest. */
function prefetch(workspace: Workspace, shown: string | null, drawn: boolean): void {
  const { fileCache } = workspace.state;
  const roots = new Set(workspace.index.families.map(({ root }) => root.id));
  const others = workspace.index.wearerFiles.files.filter(({ id }) => id !== shown);
  for (const { id } of others.slice(0, MOST_PREFETCHED)) {
    if (roots.has(id) === drawn && !fileCache.has(id)) readDetails(workspace, id).catch(() => {});
  }
}

/**
 * What a wearer opened again on their latest file can show at once: the file chosen last time, when its details
 * are at hand, with their list of files as it was.
 */
function shownAgain(workspace: Workspace, wearerId: string): EarlierWearer | undefined {
  const earlier = workspace.earlierWearers.get(wearerId);
  return earlier && workspace.state.fileCache.has(earlier.latestId) ? earlier : undefined;
}

/**
 * The wearer with the name and birth date that the platform now gives them: one opened from a record kept since,
 * an order among others, may have been renamed.
 */
function asNamedNow(wearer: WearerSearchRow, now: Partial<Wearer> | undefined): WearerSearchRow {
  if (now?.id !== wearer.id) return wearer;
  const { firstName = wearer.firstName, lastName = wearer.lastName, birthDate = wearer.birthDate } = now;
  const same =
    firstName === wearer.firstName && lastName === wearer.lastName && birthDate === wearer.birthDate;
  return same ? wearer : { ...wearer, firstName, lastName, birthDate };
}

/**
 * Shows a wearer on `fileId`, or else on their latest consultation. A wearer opened again on their latest shows
 * at once what they were shown, while it is read again. Never rejects.
 */
export async function openWearerDetails(workspace: Workspace, wearer: WearerSearchRow, fileId?: string) {
  const again = fileId ? undefined : shownAgain(workspace, wearer.id);
  // Files shown as they were are read again all the same: what takes the latest file waits for the fresh list.
  const wanted = changeWearer(workspace, { wearer, files: again?.shown.files ?? [] }, true, again?.shown);
  const localFiles = loadLocalFiles(workspace, wearer.id);
  if (fileId) void localFiles.then(() => (wanted() ? openFileDetails(workspace, fileId) : undefined));

  const reply = get_wearer_details(wearer.id);
  readEarlierAgain(workspace, wearer.id);
  // Its maps too show as they were, while they are read again.
  const showing = again && openFileDetails(workspace, again.latestId);
  // The file shown at once is the fitter's from their first touch or key: a dialog, a window, a cell, a list
  // begun on it stays on it, and the latest file waits in the time line.
  let handled = false;
  const unlisten = again ? onFirstInput(() => (handled = true)) : () => {};
  // A list that cannot be read again leaves the one shown at once: a failed read removes nothing.
  let files: PlatformFile[] = [...(again?.shown.files ?? [])];
  let named = wearer;
  try {
    const read = await succeeded(reply, NO_ANSWER);
    ({ files } = read);
    named = asNamedNow(wearer, read.wearer);
  } catch (error) {
    if (wanted()) {
      // One wearer's files at a time: a toast of those of the wearer left is replaced, not stacked.
      workspace.around.notify("error", "Dossiers indisponibles", errorText(error), { key: WEARER_FILES });
      workspace.set({ filesError: errorText(error) });
    }
  }
  if (!wanted()) return unlisten();
  // Found as they were shown, they draw nothing more.
  const listed = workspace.state.selectedWearer?.files ?? [];
  const known = sameAsBefore(listed, files);
  if (known !== listed || workspace.state.selectedWearer?.wearer !== named)
    workspace.set({ selectedWearer: { wearer: named, files: known } });

  // Reads of files hold each other up in the core. Those that the time line draws with their details are read
  // with the one shown, so that their answers are at hand when it is drawn; the others as it is drawn, so that
  // they hold up neither its details nor its maps.
  const prefetched = { drawn: false, rest: false };
  const prefetchOnce = (part: keyof typeof prefetched, shown = workspace.state.currentFileId) => {
    if (prefetched[part] || !wanted()) return;
    prefetched[part] = true;
    prefetch(workspace, shown, part === "drawn");
  };
  /** Opens the latest file, unless `shown` is and was opened by `opening`. */
  async function openLatest(cached: boolean, shown: string | null, opening?: Promise<void>) {
    const chosen = fileId
      ? {}
      : await choosePlatformFile(workspace, files, wanted, cached, (id) => prefetchOnce("drawn", id));
    const [local] = [...(await localFiles)].sort((a, b) => timeOf(b) - timeOf(a));
    const platformFile = chosen.file;
    const latest = local && (!platformFile || timeOf(local) > timeOf(platformFile)) ? local : platformFile;
    // The fitter may have picked a file in the time line meanwhile, or begun to work on the one shown.
    if (!wanted() || workspace.state.currentFileId !== shown || (handled && latest?.id !== shown)) return;
    if (!latest) {
      // The file shown at once is no longer there.
      if (shown) closeFile(workspace);
      return;
    }
    if (latest.id === shown) {
      if (!opening) return;
      await opening;
    } else {
      // The list of files is known: it is shown with the first file, not once that file's notes are read.
      await openFileDetails(workspace, latest.id, {
        fresh: latest === platformFile ? chosen.details : undefined,
        alongside: () => prefetchOnce("drawn"),
        whenShown: () => prefetchOnce("rest"),
        withFile: { filesLoading: false },
      });
    }
    if (!fileId && wanted()) workspace.openedOnLatest = { wearerId: wearer.id, latestId: latest.id };
    const judgedAgain = workspace.state.fileCache.get(latest.id);
    if (chosen.judgedOnCache && latest === platformFile && judgedAgain && !withLens(judgedAgain))
      await openLatest(false, latest.id);
  }
  await openLatest(true, again?.latestId ?? null, showing).finally(unlisten);
  if (!wanted()) return;
  workspace.set({ filesLoading: false });
  prefetchOnce("drawn");
  prefetchOnce("rest");
}

/**
 * Shows a parked wearer as they were left, at once, then brings their list of files up to date. A stored
 * entry may name a file that is not the wearer's (kept by an earlier run, or edited where it is stored): the
 * wearer then opens as from the list, on their latest file.
 */
export async function restoreSession(workspace: Workspace, { wearer, files, fileId }: ParkedSession) {
  const first = fileId ?? files.at(0)?.id;
  if (!first) return openWearerDetails(workspace, wearer);

  const wanted = changeWearer(workspace, { wearer, files }, true);
  workspace.set({ currentFileId: first, fileLoading: true });
  const untouched = workspace.stillSame("file");
  const details = get_wearer_details(wearer.id).catch(() => null);
  readEarlierAgain(workspace, wearer.id);
  const localFiles = await loadLocalFiles(workspace, wearer.id);
  const listed = (list: readonly { id: string }[]) => list.some(({ id }) => id === first);
  // A platform file missing from the entry is looked for in the fresh list; one that cannot be read leaves
  // the file as it was left.
  const theirs = isLocalId(first)
    ? listed(localFiles)
    : listed(files) || (await details.then((reply) => !reply?.success || listed(reply.files)));
  if (!theirs) return wanted() ? openWearerDetails(workspace, wearer) : undefined;
  if (untouched()) void openFileDetails(workspace, first);

  const reply = await details;
  if (!wanted()) return;
  if (reply?.success) {
    const named = asNamedNow(wearer, reply.wearer);
    workspace.set({ selectedWearer: { wearer: named, files: sameAsBefore(files, reply.files) } });
  }
  workspace.set({ filesLoading: false });
}
