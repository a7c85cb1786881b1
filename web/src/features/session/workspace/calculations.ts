import { new_file_and_import } from "@/core/commands/import";
import { type LocalMaps, storedMap } from "@/core/commands/topographies";
import { creationFailureTitle } from "@/domain/intake";
import type { LensRecord, RawMeasures } from "@/domain/lens";
import { bySide, type PerSide, SIDES } from "@/domain/side";
import {
  type CalcPreferences,
  type CalcResult,
  calcStartOf,
  calculatedMembers,
  type EnteredLens,
  enteredLensOf,
  eyeOf,
  eyesToCompute,
  isLocalId,
  lensOfEntry,
  localKindOf,
  measuresLabel,
  newestFirst,
  sameFamilyForMeasuredEyes,
  storedCalcEye,
  withEnteredLenses,
} from "@/domain/visits";
import type { WearerSearchRow } from "@/domain/wearers/wearer";
import type { Notify } from "@/ui/Toasts";
import { createLocalFile, issueLocalId, showSavedFile } from "./local-files";
import { loadFileEyes, NO_ANSWER, untreatedEyes } from "./open-file";
import { openWearerDetails } from "./open-wearer";
import type { LocalCalc, ManualLens } from "./state";
import { forgetTopography } from "./topographies";
import type { Workspace } from "./workspace";

const selectedKind = ({ state, index }: Workspace) =>
  localKindOf(index.wearerFiles, state.selectedFile?.fileId);

export const newestPlatformFile = ({ index }: Workspace): string | undefined =>
  [...index.wearerFiles.files].sort(newestFirst).at(0)?.id;

interface CalcOptions {
  /** A new calculation, even when the open file is one. */
  fresh?: boolean;
  /** Measures that take the place of the file's. */
  refraction?: PerSide<RawMeasures>;
  /** The file whose measures they replace, when the one on screen may have changed since they were read. */
  sourceId?: string;
}

async function newCalculation(workspace: Workspace, wearer: WearerSearchRow, options: CalcOptions) {
  const { refraction } = options;
  const sourceId = options.sourceId ?? workspace.state.selectedFile?.fileId ?? newestPlatformFile(workspace);
  // Those of the wearer asked for, also when another opens while the file is read.
  const known = workspace.index.wearerFiles;
  const read = sourceId ? await loadFileEyes(workspace, sourceId) : null;
  // A lens computed on the cornea that an ortho-K lens has moulded would be the wrong lens.
  const source = sourceId && read ? await untreatedEyes(workspace, sourceId, read, known) : null;
  if (read && !source) throw "Le premier dossier de la série n'a pas pu être lu.";
  const measured = source ? eyesToCompute(source) : [];
  return {
    wearer,
    editId: null,
    sourceLabel: source && measuresLabel(workspace.index.fileLabel, sourceId, source.corneaFrom?.fileId),
    sourceFileId: source && (isLocalId(sourceId) ? source.topoOf("OD") : (sourceId ?? null)),
    topoSources: source ? bySide(source.topoOf) : {},
    topos: {},
    baseEyes: measured,
    initial: sameFamilyForMeasuredEyes(
      bySide((side) => calcStartOf(eyeOf(measured, side), refraction?.[side])),
    ),
    biometry: false,
    send: { topos: [] },
  } satisfies LocalCalc;
}

async function storedCalculation(
  workspace: Workspace,
  wearer: WearerSearchRow,
  editId: string,
): Promise<LocalCalc> {
  // A value typed just before is still on its way into the document.
  const { data } = await workspace.edits.inTurn(() => workspace.documents.read(editId));
  return {
    wearer,
    editId,
    sourceLabel: null,
    sourceFileId: data.sourceFileId ?? null,
    topoSources: data.topoSources ?? {},
    topos: {},
    baseEyes: data.eyes,
    initial: bySide((side) => storedCalcEye(data, side)),
    biometry: data.calc?.preferences?.solanceProgressiveBiometry === true,
  };
}

/**
 * Opens the calculation window: on the open calculation, or on a new one with the measures of the file given,
 * else of the open file.
 */
export async function openLocalCalc(workspace: Workspace, options: CalcOptions = {}): Promise<void> {
  const { wearer, state } = workspace;
  if (!wearer) return;
  // On the file shown, the window opens only if that file is still shown once its measures are read: else it
  // would open over another file, or take the place of a window asked for there since.
  const wanted = workspace.stillSame(options.sourceId ? "wearer" : "file");
  const editId = selectedKind(workspace) === "calcul" && !options.fresh && state.currentFileId;
  await workspace.attempt("Calcul illisible", async () => {
    const localCalc = await (editId
      ? storedCalculation(workspace, wearer, editId)
      : newCalculation(workspace, wearer, options));
    if (wanted()) workspace.set({ localCalc });
  });
}

/**
 * Closes the window that stored a local file, says so, and shows the file: on its wearer's page, opened again
 * where the fitter has gone on to another wearer.
 */
async function closeAndShow(
  workspace: Workspace,
  closed: { localCalc: null } | { manualLens: null },
  {
    wearer,
    id,
    notify,
    title,
    detail,
  }: {
    wearer: WearerSearchRow;
    id: string;
    notify: Notify;
    title: string;
    detail: string;
  },
): Promise<void> {
  workspace.set(closed);
  notify("success", title, detail);
  if (workspace.wearer?.id === wearer.id) await showSavedFile(workspace, wearer.id, id);
  else void openWearerDetails(workspace, wearer, id);
}

/** Stores the window's results, closes it and shows the calculation. False when it could not be stored. */
export async function saveLocalCalc(
  workspace: Workspace,
  results: PerSide<CalcResult>,
  preferences: CalcPreferences = {},
) {
  const calc = workspace.state.localCalc;
  if (!calc) return false;
  const { wearer, editId, sourceFileId } = calc;
  const notify = workspace.notifierFor(wearer);
  return workspace.attempt(
    "Calcul local non enregistré",
    async () => {
      const id = editId ?? issueLocalId(workspace);
      // The maps picked are written with the document, so that a map refused leaves the calculation whole.
      const topographies: LocalMaps = {};
      const topoSources = { ...calc.topoSources };
      for (const side of SIDES) {
        const picked = calc.topos[side];
        if (!picked) continue;
        topographies[side] = storedMap(picked);
        topoSources[side] = id;
      }
      const data = { ...calculatedMembers(results, preferences, calc), sourceFileId, topoSources };
      if (editId) await workspace.documents.rewrite(id, () => data, { topographies });
      else
        await createLocalFile(workspace, wearer.id, { id, kind: "calcul", sourceFileId, data, topographies });
      for (const side of SIDES) if (topographies[side]) forgetTopography(workspace, id, side);

      await closeAndShow(
        workspace,
        { localCalc: null },
        {
          wearer,
          id,
          notify,
          title: editId ? "Calcul local mis à jour" : "Calcul local créé",
          detail: "Calculé et enregistré sur ce poste, rien n'a été envoyé à Orvane.",
        },
      );
    },
    notify,
  );
}

/** Opens the free entry: an empty one for the wearer given, else on the open file when it is one. */
export function openManualLens(
  workspace: Workspace,
  given?: WearerSearchRow,
  fromCalc?: ManualLens["fromCalc"],
): void {
  const wearer = given ?? workspace.wearer;
  if (!wearer) return;
  const edited = !given && selectedKind(workspace) === "saisie" ? workspace.state.selectedFile : null;
  const initial = bySide((side) => enteredLensOf(eyeOf(edited?.eyes, side)?.lens));
  workspace.set({ manualLens: { wearer, editId: edited?.fileId ?? null, initial, fromCalc } });
}

async function sendEntry(
  workspace: Workspace,
  { wearer }: ManualLens,
  entered: PerSide<LensRecord>,
  notify: Notify,
): Promise<void> {
  const lenses = Object.fromEntries(
    Object.entries(entered).filter(([, lens]) => lens?.material && lens.color),
  );
  const reply = await new_file_and_import({
    wearerId: wearer.id,
    groups: [],
    refractionOd: {},
    refractionOg: {},
    lenses,
  });
  if (!reply.fileId) throw reply.error || reply.message || NO_ANSWER;

  const failures = (reply.compute ?? [])
    .filter(({ success }) => !success)
    .map(({ side, error }) => `Lentille ${side} non enregistrée : ${error || "échec"}`);
  const reservations = [...new Set([...failures, ...(reply.warnings ?? [])])];
  if (reservations.length > 0) notify("info", "Dossier créé, avec des réserves", reservations.join("\n"));
  else notify("success", "Dossier créé sur Orvane", "Lentilles enregistrées telles que saisies.");
  workspace.set({ manualLens: null });
  void openWearerDetails(workspace, wearer, reply.fileId);
}

async function keepEntry(
  workspace: Workspace,
  { wearer, editId }: ManualLens,
  lenses: PerSide<LensRecord>,
  notify: Notify,
) {
  if (editId)
    await workspace.documents.rewrite(editId, ({ data }) => ({ eyes: withEnteredLenses(data.eyes, lenses) }));
  const id =
    editId ??
    (await createLocalFile(workspace, wearer.id, {
      kind: "saisie",
      data: { eyes: withEnteredLenses([], lenses) },
    }));
  await closeAndShow(
    workspace,
    { manualLens: null },
    {
      wearer,
      id,
      notify,
      title: editId ? "Saisie libre mise à jour" : "Saisie libre enregistrée",
      detail: "Enregistrée sur ce poste, rien n'a été envoyé à Orvane.",
    },
  );
}

/** Stores the entered lenses here, or as a new platform file, and closes the entry. False when that failed. */
export async function saveManualLens(
  workspace: Workspace,
  entered: PerSide<EnteredLens | null>,
  target: "orvane" | "local",
): Promise<boolean> {
  const entry = workspace.state.manualLens;
  if (!entry) return false;
  const lenses = bySide((side) => lensOfEntry(entered[side], workspace.around.staff));
  // The entry's wearer may not be the one open, and the fitter may open another before it is stored.
  const notify = workspace.notifierFor(entry.wearer);
  return target === "orvane"
    ? workspace.attempt(
        (reason) => creationFailureTitle(reason, "Dossier non créé"),
        () => sendEntry(workspace, entry, lenses, notify),
        notify,
      )
    : workspace.attempt(
        "Saisie libre non enregistrée",
        () => keepEntry(workspace, entry, lenses, notify),
        notify,
      );
}
