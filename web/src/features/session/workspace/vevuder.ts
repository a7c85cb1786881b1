import {
  newVevuderRecord,
  readVevuderRecord,
  type VevuderRecord,
  vevuderControlRecord,
} from "@/domain/scleral";
import { bySide } from "@/domain/side";
import { joinPresent } from "@/domain/text";
import { eyeOf, eyesToCompute, isLocalId } from "@/domain/visits";
import { newestPlatformFile } from "./calculations";
import { holdDraft } from "./drafts";
import { createLocalFile, oneCreationAtATime, showSavedFile } from "./local-files";
import { loadEyesToTakeOver } from "./open-file";
import type { Workspace } from "./workspace";

/** Shown at once, and written when the typing pauses. */
export function saveVevuderData(workspace: Workspace, vevuder: VevuderRecord): void {
  holdDraft(workspace, { vevuder }, "Adaptation VevUder non enregistrée");
  workspace.documents.flushSoon();
}

/**
 * Starts a scleral fitting with the measures of the open platform file, or else of the newest one. An ortho-K eye
 * of a platform follow-up takes the untreated cornea of its series, whose map the starting sag is estimated on.
 */
export async function createVevuderFile(workspace: Workspace): Promise<void> {
  const { wearer, state, index } = workspace;
  if (!wearer) return;
  const openId = state.selectedFile?.fileId;
  const sourceFileId = (openId && !isLocalId(openId) ? openId : newestPlatformFile(workspace)) ?? null;

  const notify = workspace.notifierFor(wearer);
  await oneCreationAtATime(workspace, () =>
    workspace.attempt(
      "Adaptation VevUder non créée",
      async () => {
        const source = sourceFileId ? await loadEyesToTakeOver(workspace, sourceFileId) : null;
        // An ortho-K eye's power too is worked out for its refraction before the treatment.
        const eyes = (source ? eyesToCompute(source) : []).map(({ lens: _lens, ...measures }) => measures);
        const vevuder = newVevuderRecord(bySide((side) => eyeOf(eyes, side) ?? {}));
        const data = { eyes, sourceFileId, topoSources: source ? bySide(source.topoOf) : {}, vevuder };
        const id = await createLocalFile(workspace, wearer.id, { kind: "vevuder", sourceFileId, data });
        const origin = source && `Mesures reprises du ${index.fileLabel(sourceFileId) ?? "dernier dossier"}.`;
        const detail = joinPresent([origin, "Fiche locale, enregistrée sur ce poste."], " ");
        notify("success", "Adaptation VevUder créée", detail);
        await showSavedFile(workspace, wearer.id, id);
      },
      notify,
    ),
  );
}

/** Starts the control of the lenses of a scleral fitting, or of one of its controls. */
export async function createVevuderControl(workspace: Workspace, fittingId: string): Promise<void> {
  const { wearer, index } = workspace;
  if (!wearer) return;
  const notify = workspace.notifierFor(wearer);
  await oneCreationAtATime(workspace, () =>
    workspace.attempt(
      "Contrôle non créé",
      async () => {
        const fitting = await workspace.documents.read(fittingId).catch(() => null);
        if (!fitting) throw "Le dossier VevUder d'origine n'a pas pu être lu.";
        const { eyes, sourceFileId = null, topoSources } = fitting.data;
        const vevuder = vevuderControlRecord(readVevuderRecord(fitting.data.vevuder), fittingId);
        const data = { eyes, sourceFileId, topoSources, vevuder };
        const id = await createLocalFile(workspace, wearer.id, {
          kind: "vevuder-control",
          sourceFileId,
          data,
        });
        const detail = `Lentille reprise du ${index.fileLabel(fittingId) ?? "dossier VevUder"}.`;
        notify("success", "Contrôle VevUder créé", detail);
        await showSavedFile(workspace, wearer.id, id);
      },
      notify,
    ),
  );
}
