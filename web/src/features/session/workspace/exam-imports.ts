import { import_topos_to_file, importGroupsOf } from "@/core/commands/import";
import { type PerSide, SIDES, type Side } from "@/domain/side";
import { type ExamPick, type NamedPerson, proposePicks } from "@/domain/topography";
import {
  type ControlTopo,
  eyeOf,
  type FileView,
  isLocalId,
  orthoKSides,
  takesTopography,
  withTopography,
} from "@/domain/visits";
import type { Notify } from "@/ui/Toasts";
import { NO_ANSWER, openFileDetails } from "./open-file";
import type { TopoProposal, VisitRequest } from "./state";
import { storeTopography } from "./topographies";
import { askControl } from "./visit-request";
import type { Workspace } from "./workspace";

const SIDE_OF_CODE = { right: "OD", left: "OG" } as const;
const NOT_IMPORTED = "Topographie non importée";
const UNREADABLE_CALCULATION = "Dossier du poste illisible";

/** The exams of the watched folders, with the best takes of the wearer's latest session chosen. */
export async function proposeControlTopos(
  workspace: Workspace,
  wearer: NamedPerson,
  sides: readonly Side[],
  rescan = true,
): Promise<TopoProposal> {
  let { patients, available } = workspace.around.exams;
  if (rescan) {
    const groups = await workspace.around.rescanAll();
    patients = await workspace.around.exams.readPatients(groups, wearer);
    available = new Set(groups.filter((group) => group.is_complete).map(({ id }) => id));
  }
  return { available, selected: proposePicks(patients, wearer, available, sides), sides };
}

/** The exams that the fitter chooses for the open file. None when they cancel, or have left the file. */
async function askForExams(
  workspace: Workspace,
  sides: readonly Side[],
  texts: Pick<VisitRequest, "title" | "toposText">,
): Promise<ExamPick[]> {
  const { wearer, index, state } = workspace;
  const wanted = workspace.stillSame("file");
  const topos = wearer && (await proposeControlTopos(workspace, wearer, sides));
  if (!topos || !wanted()) return [];
  const subtitle = index.fileLabel(state.currentFileId);
  const answer = await askControl(workspace, {
    ...texts,
    subtitle,
    withMotif: false,
    confirmLabel: "Importer",
    topos,
  });
  return answer?.topos.filter(({ eye }) => sides.includes(eye)) ?? [];
}

/** Reads all the exams before storing any, so that one that is unreadable changes nothing. */
async function storeExams(workspace: Workspace, fileId: string, picks: readonly ExamPick[]) {
  const { previews } = workspace.around.exams;
  const exams = await Promise.all(
    picks.map(async (pick) => ({ ...pick, preview: await previews.full(pick.group) })),
  );
  for (const { eye, preview } of exams) await storeTopography(workspace, fileId, eye, preview);
  return exams;
}

/** Its toasts are those of the wearer open when it is called, or `notify`'s for an operation begun before. */
export function importControlTopos(
  workspace: Workspace,
  id: string,
  picks: readonly ExamPick[],
  notify: Notify = workspace.notifierFor(),
) {
  return workspace.attempt(
    NOT_IMPORTED,
    async () => {
      const imported: PerSide<ControlTopo> = {};
      for (const { eye, group, preview } of await storeExams(workspace, id, picks)) {
        imported[eye] = { captureDate: preview.captureDate ?? null, topographer: group.topographer_name };
      }
      await workspace.documents.rewrite(id, ({ data }) => ({
        controlTopos: { ...data.controlTopos, ...imported },
      }));
      workspace.set({ controlTopoVersion: workspace.state.controlTopoVersion + 1 });
      notify(
        "success",
        picks.length > 1
          ? "Topographies de contrôle importées"
          : `Topographie de contrôle ${picks[0].eye} importée`,
        "La différentielle avec la topographie initiale du dossier est dans la fiche du contrôle.",
      );
    },
    notify,
  );
}

/** Asks for the open control's topographies: those of its ortho-K eyes, or else this side's. */
export async function importControlToposFor(workspace: Workspace, side: Side): Promise<void> {
  const file = workspace.state.selectedFile;
  if (!file) return;
  const sides = orthoKSides(file.eyes);
  const picks = await askForExams(workspace, sides.length > 0 ? sides : [side], {
    title: "Topographie de contrôle",
  });
  if (picks.length > 0) await importControlTopos(workspace, file.fileId, picks);
}

/** Reads the calculation first: one that cannot be read is given no topography either. */
async function attachToCalculation(
  workspace: Workspace,
  id: string,
  picks: readonly ExamPick[],
  notify: Notify,
) {
  await workspace.documents.read(id, UNREADABLE_CALCULATION);
  const exams = await storeExams(workspace, id, picks);
  const refused: string[] = [];
  await workspace.documents.rewrite(
    id,
    ({ data }) =>
      exams.reduce((document, { eye, preview }) => {
        const filled = withTopography(document, id, eye, preview);
        refused.push(...filled.refused.map((problem) => `${eye} : ${problem}`));
        return filled.document;
      }, data),
    { unreadable: UNREADABLE_CALCULATION },
  );
  if (refused.length > 0) notify("info", "Mesures de la topographie non reprises", refused.join("\n"));
  return picks;
}

/** Answers the exams that the platform took. Rejects when it took none. */
async function sendToPlatform(workspace: Workspace, id: string, picks: readonly ExamPick[], notify: Notify) {
  const { topographies = [], warnings = [], error } = await import_topos_to_file(id, importGroupsOf(picks));
  const failures = topographies.filter(({ success }) => !success);
  if (failures.length === topographies.length) {
    const reasons = failures.map((failure) => failure.error).join(" ; ") || error || NO_ANSWER;
    throw reasons.includes("409")
      ? "Orvane la refuse : ce dossier a des suivis en ligne, la topographie s'y range sur le dernier."
      : reasons;
  }

  void workspace.around.rescanAll();
  const fileCache = new Map(workspace.state.fileCache);
  fileCache.delete(id);
  workspace.set({ fileCache });
  const lines = [...failures.map(({ eye, error }) => `${SIDE_OF_CODE[eye]} : ${error}`), ...warnings];
  if (lines.length > 0) notify("info", "Topographie importée, avec des réserves", lines.join("\n"));
  return picks.filter((pick) => !failures.some(({ eye }) => SIDE_OF_CODE[eye] === pick.eye));
}

const DESTINATIONS = {
  local: {
    add: attachToCalculation,
    hint: "Gardée sur ce poste avec le calcul : carte, image fluo simulée et optimisation. La lentille ne change pas.",
    done: "Gardée sur ce poste avec le calcul.",
  },
  platform: {
    add: sendToPlatform,
    hint: "Envoyée sur le dossier Orvane, visible des AT. La kératométrie de l'œil devient celle de la topographie ; la lentille ne change pas.",
    done: "Enregistrée sur Orvane. Pour recalculer la lentille dessus, lancez un nouveau calcul.",
  },
};

/**
 * Asks for the topographies that the open file lacks, and adds them to it. Asked again while it runs, it does
 * nothing: the exams are still in their folder until the first answer, and would be sent twice.
 */
export async function addFileTopography(workspace: Workspace, side: Side, signedIn: boolean): Promise<void> {
  const file = workspace.state.selectedFile;
  if (!file || workspace.addingTopography.has(file.fileId)) return;
  workspace.addingTopography.add(file.fileId);
  try {
    await addTopographyTo(workspace, file, side, signedIn);
  } finally {
    workspace.addingTopography.delete(file.fileId);
  }
}

async function addTopographyTo(workspace: Workspace, file: FileView, side: Side, signedIn: boolean) {
  const notify = workspace.notifierFor();
  const sides = SIDES.filter((each) =>
    takesTopography(workspace.index.wearerFiles, file.fileId, eyeOf(file.eyes, each), signedIn),
  );
  if (!sides.includes(side)) return;
  const { add, hint, done } = DESTINATIONS[isLocalId(file.fileId) ? "local" : "platform"];
  const toposText = { label: `Topographie · ${sides.join(" et ")}`, hint };
  const picks = await askForExams(workspace, sides, { title: "Topographie du dossier", toposText });
  if (picks.length === 0) return;

  await workspace.attempt(
    NOT_IMPORTED,
    async () => {
      const added = await add(workspace, file.fileId, picks, notify);
      if (workspace.state.currentFileId === file.fileId) await openFileDetails(workspace, file.fileId);
      const title =
        added.length > 1
          ? "Topographies ajoutées au dossier"
          : `Topographie ${added[0].eye} ajoutée au dossier`;
      notify("success", title, done);
    },
    notify,
  );
}
