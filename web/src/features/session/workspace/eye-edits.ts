// An edit never changes a platform file: it goes into a local calculation, one for each file and day.

import { dayOf } from "@/domain/dates";
import { bySide, type Side } from "@/domain/side";
import { joinPresent } from "@/domain/text";
import {
  dayOfText,
  type EditMessage,
  type EyeEdit,
  editDesign,
  editMaterial,
  editValue,
  eyeOf,
  eyesToCompute,
  type FileEyes,
  type FileView,
  isLocalId,
  type LocalFile,
  newestFirst,
  platformFileEyes,
  recordedEyes,
  type ValueChange,
  type WearerFiles,
  withMissingEyes,
} from "@/domain/visits";
import { createLocalFile, loadLocalFiles } from "./local-files";
import { loadFileNotes } from "./notes";
import { untreatedEyes } from "./open-file";
import { autoLoadTopos } from "./topographies";
import type { Workspace } from "./workspace";

type Editor = (file: Pick<LocalFile, "kind" | "data">) => EyeEdit;

/** The wearer and the file that an edit was typed on, and that wearer's lists of files then. */
interface Origin {
  wearerId: string;
  file: FileView;
  known: WearerFiles;
}

async function editLocalFile(workspace: Workspace, id: string, editor: Editor): Promise<EyeEdit> {
  let edit: EyeEdit = {};
  await workspace.documents.rewrite(id, (file) => {
    edit = editor(file);
    return edit.changes;
  });
  return edit;
}

/** The copy takes the place of its platform file on screen, without a pause, and receives the burst's other edits. */
async function moveToCopy(workspace: Workspace, { wearerId, file }: Origin, copyId: string): Promise<void> {
  workspace.edits.copies.set(file.fileId, copyId);
  const [copy] = await Promise.all([workspace.documents.read(copyId), loadLocalFiles(workspace, wearerId)]);
  if (workspace.state.selectedFile?.fileId !== file.fileId) return;
  workspace.turns.file += 1;
  workspace.showLocalFile(copyId, copy);
  workspace.set({ topoPoints: {}, topoLoading: {}, topoMissing: {} });
  autoLoadTopos(workspace, workspace.state.selectedFile);
  void loadFileNotes(workspace);
}

/** The eyes of the edited platform file as a copy of it takes them. Rejects with the reason. */
async function eyesToCopy(workspace: Workspace, { wearerId, file, known }: Origin): Promise<FileEyes> {
  // Their list of files, read since the edit began, tells the file's series.
  const lists = workspace.wearer?.id === wearerId ? workspace.index.wearerFiles : known;
  const source = await untreatedEyes(workspace, file.fileId, platformFileEyes(file), lists);
  if (!source) throw "Le premier dossier de la série n'a pas pu être lu.";
  return { ...source, eyes: recordedEyes(eyesToCompute(source)) };
}

/** An eye that the platform file could not give when the copy was made is taken from it once it can. */
async function completeCopy(workspace: Workspace, origin: Origin, copyId: string, editor: Editor) {
  const { data } = await workspace.documents.read(copyId);
  const held = recordedEyes(data.eyes);
  const lacking = recordedEyes(origin.file.eyes).some(({ side }) => !eyeOf(held, side));
  const taken = lacking ? (await eyesToCopy(workspace, origin)).eyes : [];
  const { changes, message } = await editLocalFile(workspace, copyId, (file) =>
    editor({ ...file, data: { ...file.data, eyes: withMissingEyes(recordedEyes(file.data.eyes), taken) } }),
  );
  if (!changes) return message;
  await moveToCopy(workspace, origin, copyId);
  return {
    kind: message?.kind ?? "success",
    title: joinPresent([
      `${workspace.index.fileLabel(copyId) ?? "Calcul local du jour"} complété`,
      message?.title,
    ]),
    detail: withWarning(
      message,
      "Une seule copie par dossier et par jour : la modification y est ajoutée. Le dossier Orvane n'est pas modifié.",
    ),
  };
}

async function createCopy(
  workspace: Workspace,
  origin: Origin,
  editor: Editor,
): Promise<EditMessage | undefined> {
  const { wearerId, file } = origin;
  const source = await eyesToCopy(workspace, origin);
  const { changes, message } = editor({ kind: "calcul", data: { eyes: source.eyes } });
  if (!changes) return message;
  const sourceFileId = file.fileId;
  const data = { ...changes, sourceFileId, topoSources: bySide(source.topoOf) };
  await moveToCopy(
    workspace,
    origin,
    await createLocalFile(workspace, wearerId, { kind: "calcul", sourceFileId, data }),
  );
  return {
    kind: "success",
    title: joinPresent(["Calcul local créé", message?.title]),
    detail: withWarning(
      message,
      "Le dossier Orvane n'est pas modifié : la modification est rangée dans un calcul local, que les modifications du jour complètent.",
    ),
  };
}

/** That a lens no longer matches its measures must not be lost behind the news of the copy. */
const withWarning = (message: EditMessage | undefined, detail: string) =>
  joinPresent([message?.staleLens && message.detail, detail], "\n");

async function applyEdit(
  workspace: Workspace,
  origin: Origin,
  editor: Editor,
): Promise<EditMessage | undefined> {
  const { fileId } = origin.file;
  const target = isLocalId(fileId) ? fileId : workspace.edits.copies.get(fileId);
  if (target) return (await editLocalFile(workspace, target, editor)).message;

  const today = dayOf(new Date());
  const [copy] = (await loadLocalFiles(workspace, origin.wearerId))
    .filter(
      ({ kind, sourceFileId, createdAt }) =>
        kind === "calcul" && sourceFileId === fileId && dayOfText(createdAt) === today,
    )
    .sort(newestFirst);
  return copy ? completeCopy(workspace, origin, copy.id, editor) : createCopy(workspace, origin, editor);
}

async function queueEdit(
  workspace: Workspace,
  failureTitle: string,
  editor: Editor,
  key?: string,
): Promise<void> {
  const { wearer, state, edits, index } = workspace;
  if (!wearer || !state.selectedFile) return;
  const origin = { wearerId: wearer.id, file: state.selectedFile, known: index.wearerFiles };
  const notify = workspace.notifierFor(wearer);
  edits.waiting += 1;
  workspace.set({ designBusy: true });
  await edits.inTurn(() =>
    workspace.attempt(
      failureTitle,
      async () => {
        const message = await applyEdit(workspace, origin, editor);
        if (!message) return;
        const { kind, title, detail } = message;
        notify(kind, title, detail, { key: kind === "error" ? undefined : key });
      },
      notify,
    ),
  );
  edits.waiting -= 1;
  if (edits.waiting > 0) return;
  edits.copies.clear();
  workspace.set({ designBusy: false });
}

/** Sets a measure or a parameter of the open file, after the edits typed before it. */
export const editEyeValue = (workspace: Workspace, side: Side, change: ValueChange) =>
  queueEdit(
    workspace,
    "Modification non enregistrée",
    (file) => editValue(file, side, change),
    `calc-edit:${side}`,
  );

/** Ignored while another edit is under way. */
export async function changeLensDesign(workspace: Workspace, side: Side, model: string): Promise<void> {
  if (workspace.state.designBusy) return;
  await queueEdit(workspace, "Design non enregistré", (file) => editDesign(file, side, model));
}

/** Ignored while another edit is under way. */
export async function changeLensMaterial(
  workspace: Workspace,
  side: Side,
  material: string | null,
  color: string | null,
) {
  if (workspace.state.designBusy) return;
  await queueEdit(workspace, "Matériau non enregistré", (file) => editMaterial(file, side, material, color));
}
