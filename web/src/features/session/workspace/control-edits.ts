import { type ControlEntries, type ControlWork, patchEntries, type ToolChanges } from "@/domain/follow-up";
import type { ParameterValues } from "@/domain/lens";
import type { PerSide, Side } from "@/domain/side";
import {
  type ControlEdit,
  controlKindOf,
  type LocalDocument,
  withCorrectedLens,
  withoutCorrection,
  withoutOptimisation,
  withoutRetouches,
  withProposals,
  withRetouch,
} from "@/domain/visits";
import { holdDraft } from "./drafts";
import type { Workspace } from "./workspace";

const ENTRIES_NOT_SAVED = "Fiche de contrôle non enregistrée";
const NOT_OPTIMISED = "Optimisation non enregistrée";
const NOT_CORRECTED = "Correction non enregistrée";

/** Shown at once, and written when the typing pauses. */
export function saveControlData(workspace: Workspace, control: ControlEntries): void {
  holdDraft(workspace, { control }, ENTRIES_NOT_SAVED);
  workspace.documents.flushSoon();
}

/** Takes what the control window hands back. Without `save`, it goes with the optimisation that follows. */
export function keepOptimWork(workspace: Workspace, work: ControlWork, save: boolean): void {
  const control = patchEntries(workspace.state.fileDocument?.control ?? {}, work.control);
  holdDraft(workspace, { control, optimAnswers: work.answers }, ENTRIES_NOT_SAVED);
  if (save) workspace.documents.flushSoon();
}

/** Applies an edit to the control that is open now, after the edits before it. False when it was not written. */
async function writeOptimisation(
  workspace: Workspace,
  failureTitle: string,
  edit: (document: LocalDocument) => ControlEdit | null,
): Promise<boolean> {
  const id = workspace.state.fileDocument && workspace.state.currentFileId;
  if (!id) return false;
  const notify = workspace.notifierFor();
  async function write(id: string) {
    const outcome: { edit?: ControlEdit | null } = {};
    const change = ({ data }: { data: LocalDocument }) => {
      outcome.edit = edit(data);
      return outcome.edit?.document;
    };
    await workspace.documents.rewrite(id, change, { kindOf: controlKindOf });
    if (outcome.edit) notify("success", outcome.edit.title, outcome.edit.detail);
    else await workspace.documents.flush();
  }
  return workspace.edits.inTurn(() => workspace.attempt(failureTitle, () => write(id), notify));
}

export const applyOptimisations = (workspace: Workspace, proposals: PerSide<ToolChanges>) =>
  writeOptimisation(workspace, NOT_OPTIMISED, (document) => withProposals(document, proposals));

export const retouchLensParam = (workspace: Workspace, side: Side, name: string, value: number) =>
  writeOptimisation(workspace, NOT_OPTIMISED, (document) => withRetouch(document, side, name, value));

export const clearRetouches = (workspace: Workspace, side: Side) =>
  writeOptimisation(workspace, NOT_OPTIMISED, (document) => withoutRetouches(document, side));

export const revertOptimisation = (workspace: Workspace, side: Side) =>
  writeOptimisation(workspace, NOT_OPTIMISED, (document) => withoutOptimisation(document, side));

/** `values` holds the parameters that differ from the controlled lens; with none, only the reason changes. */
export const correctControlledLens = (
  workspace: Workspace,
  side: Side,
  values: ParameterValues,
  reason: string,
) =>
  writeOptimisation(workspace, NOT_CORRECTED, (document) =>
    withCorrectedLens(document, side, values, reason),
  );

export async function cancelLensCorrection(workspace: Workspace, side: Side): Promise<boolean> {
  const sameFile = workspace.stillSame("file");
  const agreed =
    !workspace.state.fileDocument?.optimisation?.[side] ||
    (await workspace.around.ask({
      title: "Annuler la correction ?",
      message: `L'optimisation de l'œil ${side}, faite sur la lentille corrigée, sera retirée avec elle.`,
      confirmLabel: "Annuler la correction",
      cancelLabel: "Garder",
    }));
  return (
    agreed &&
    sameFile() &&
    writeOptimisation(workspace, NOT_CORRECTED, (document) => withoutCorrection(document, side))
  );
}
