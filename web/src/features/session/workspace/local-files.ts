import { create_local_file, get_local_files } from "@/core/commands/local-files";
import type { LocalMaps } from "@/core/commands/topographies";
import { errorText, succeeded } from "@/core/invoke";
import { sameAsBefore } from "@/domain/json";
import { SIDES } from "@/domain/side";
import { countLabel } from "@/domain/text";
import {
  isCalculationKind,
  isFollowupKind,
  type LocalDocument,
  type LocalFileSummary,
  type LocalKind,
  newLocalId,
  storedVisitDate,
} from "@/domain/visits";
import { birthDayOf } from "@/domain/wearers/wearer";
import { closeFile, openFileDetails } from "./open-file";
import type { Workspace } from "./workspace";

/** Answers a wearer's local files, newest first, and shows them if that wearer is the open one. */
export async function loadLocalFiles(
  workspace: Workspace,
  wearerId: string,
): Promise<readonly LocalFileSummary[]> {
  const reply = await get_local_files(wearerId).catch(() => null);
  // The birth that bounds their days is that of the wearer whose files they are, not of another one open.
  const { wearer } = workspace;
  const bornOn = wearer?.id === wearerId ? birthDayOf(wearer.birthDate) : null;
  const files = (reply?.success ? reply.files : []).map((file) => ({
    ...file,
    createdAt: storedVisitDate(file.createdAt, bornOn),
  }));
  if (workspace.wearer?.id === wearerId)
    workspace.set({ localFiles: sameAsBefore(workspace.state.localFiles, files) });
  return files;
}

interface NewFile extends Partial<LocalFileSummary> {
  kind: LocalKind;
  data: LocalDocument;
  /** Written with the document: neither without the other. */
  topographies?: LocalMaps;
}

// The last ids this window has handed out: a file made in the same millisecond as one not listed yet (still
// being written, or its topographies stored first under its id) must not take its id.
const issued: { id: string }[] = [];
const MOST_ISSUED = 100;

/** A new local file's id, free among the open wearer's files and those this window made lately. */
export function issueLocalId(workspace: Workspace): string {
  const id = newLocalId([...workspace.state.localFiles, ...issued]);
  issued.push({ id });
  if (issued.length > MOST_ISSUED) issued.shift();
  return id;
}

/** Answers the new file's id. Rejects with the reason. */
export async function createLocalFile(
  workspace: Workspace,
  wearerId: string,
  file: NewFile,
): Promise<string> {
  const id = file.id ?? issueLocalId(workspace);
  const createdAt = new Date().toISOString();
  await succeeded(create_local_file({ wearerId, createdAt, sourceFileId: null, motif: null, ...file, id }));
  return id;
}

/**
 * Runs one creation of a follow-up or a scleral fitting at a time, so that a choice pressed again while the first
 * still reads its sources makes no second file. One asked meanwhile is dropped.
 */
export async function oneCreationAtATime(
  workspace: Workspace,
  create: () => Promise<unknown>,
): Promise<void> {
  if (workspace.state.followupPending) return;
  workspace.set({ followupPending: true });
  try {
    await create();
  } finally {
    workspace.set({ followupPending: false });
  }
}

/** Lists a file that was just written and opens it, unless the fitter has left its wearer meanwhile. */
export async function showSavedFile(workspace: Workspace, wearerId: string, id: string): Promise<void> {
  await loadLocalFiles(workspace, wearerId);
  if (workspace.wearer?.id === wearerId) await openFileDetails(workspace, id);
}

/** Writes members over a local file's document, in turn with every other write. Rejects with the reason. */
export const rewriteLocalFile = (workspace: Workspace, id: string, members: Partial<LocalDocument>) =>
  workspace.documents.rewrite(id, () => members);

const VEVUDER_REMOVAL = {
  title: "Supprimer cette adaptation VevUder ?",
  message: "Les mesures, l'évaluation, la commande, les notes et les photos seront supprimées de ce poste.",
  done: "Adaptation VevUder supprimée",
};

const REMOVALS: Partial<Record<LocalKind, typeof VEVUDER_REMOVAL>> = {
  vevuder: VEVUDER_REMOVAL,
  "vevuder-control": VEVUDER_REMOVAL,
  calcul: {
    title: "Supprimer ce calcul local ?",
    message: "Les mesures, les lentilles calculées, les notes et les photos seront supprimées de ce poste.",
    done: "Calcul local supprimé",
  },
  saisie: {
    title: "Supprimer cette saisie libre ?",
    message: "Les lentilles saisies, les mesures, les notes et les photos seront supprimées de ce poste.",
    done: "Saisie libre supprimée",
  },
};

const followupRemoval = (album: string) => ({
  title: "Supprimer ce suivi local ?",
  message: `La fiche de contrôle et ses notes seront supprimées de ce poste. Ses photos restent dans l'album du ${album}.`,
  done: "Suivi local supprimé",
});

/**
 * Why a calculation is kept, or null. It is kept for as long as a follow-up goes on with it: one made from it,
 * or one that takes an eye from it while hanging on another file, whose photos of that eye are filed in its
 * album. A follow-up that cannot be read may be one of them.
 */
async function keptBecause(workspace: Workspace, id: string): Promise<string | null> {
  const followups = workspace.state.localFiles.filter(
    (other) => other.id !== id && isFollowupKind(other.kind),
  );
  const goingOn = await Promise.all(
    followups.map(async ({ id: followupId, sourceFileId }) => {
      if (sourceFileId === id) return true;
      const read = await workspace.documents.read(followupId).then(
        ({ data }) => data,
        (error: unknown) => {
          const label = workspace.index.fileLabel(followupId) ?? "Suivi local";
          return `Le suivi « ${label} » n'a pas pu être lu (${errorText(error)}) : il en reprend peut-être une lentille.`;
        },
      );
      if (typeof read === "string") return read;
      return SIDES.some((side) => read.dossiers?.[side] === id || read.lensSources?.[side] === id);
    }),
  );
  const unread = goingOn.find((going) => typeof going === "string");
  if (unread) return unread;
  const count = goingOn.filter(Boolean).length;
  if (count === 0) return null;
  return (
    `Il a ${countLabel(count, "suivi")} (album photo et topographie en commun) : ` +
    `supprimez d'abord ${count > 1 ? "ses suivis" : "son suivi"}.`
  );
}

/** Asks first. */
export async function removeLocalFile(workspace: Workspace, id: string): Promise<void> {
  const { wearer, around, index, state } = workspace;
  const file = state.localFiles.find((listed) => listed.id === id);
  if (!wearer || !file) return;

  const wanted = workspace.stillSame("wearer");
  const notify = workspace.notifierFor(wearer);
  const kept = isCalculationKind(file.kind) ? await keptBecause(workspace, id) : null;
  if (!wanted()) return;
  if (kept) {
    return around.notify(
      "error",
      file.kind === "saisie" ? "Saisie libre non supprimée" : "Calcul local non supprimé",
      kept,
    );
  }

  const { title, message, done } =
    REMOVALS[file.kind ?? "control"] ?? followupRemoval(index.fileLabel(file.sourceFileId) ?? "dossier");
  if (!(await around.ask({ title, message, confirmLabel: "Supprimer", danger: true }))) return;
  await workspace.attempt(
    "Suppression impossible",
    async () => {
      await workspace.documents.remove(id);
      if (workspace.state.currentFileId === id) closeFile(workspace);
      const { minimized } = workspace.state;
      workspace.set({
        minimized: minimized.map((entry) => (entry.fileId === id ? { ...entry, fileId: null } : entry)),
      });
      // A lens of this file that was marked as worn has gone with it.
      await Promise.all([loadLocalFiles(workspace, wearer.id), around.loadCurrentLenses()]);
      notify("success", done);
    },
    notify,
  );
}
