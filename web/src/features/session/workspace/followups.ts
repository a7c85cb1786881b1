import { dayOf } from "@/domain/dates";
import { SIDES, type Side } from "@/domain/side";
import { joinPresent } from "@/domain/text";
import {
  eyeOf,
  eyesToCompute,
  type FileBySide,
  instantOfDay,
  type LocalDocument,
  orthoKSides,
} from "@/domain/visits";
import { type Wearer, wearerName } from "@/domain/wearers/wearer";
import { importControlTopos, proposeControlTopos } from "./exam-imports";
import { createLocalFile, oneCreationAtATime, showSavedFile } from "./local-files";
import { controlIdentity, writeEntry } from "./names";
import { loadEyesToTakeOver } from "./open-file";
import type { VisitAnswer } from "./state";
import { askControl } from "./visit-request";
import type { Workspace } from "./workspace";
import { wornLensesOf } from "./worn-lenses";

/** "renewal-control" is a control whose motif is known. */
export type FollowupKind = "control" | "renewal" | "renewal-control";

export const RENEWAL_CONTROL_MOTIF = "Contrôle avant renouvellement";

const CREATED: Record<FollowupKind, string> = {
  control: "Contrôle / optimisation créé",
  renewal: "Renouvellement créé",
  "renewal-control": `${RENEWAL_CONTROL_MOTIF} créé`,
};

type TakenOver = LocalDocument & Record<"lensSources" | "topoSources" | "dossiers", FileBySide>;

/** The document of a follow-up: each side's eye as its source file has it. Rejects with the reason. */
async function takeOverEyes(workspace: Workspace, sources: FileBySide): Promise<TakenOver> {
  const taken: TakenOver = { eyes: [], lensSources: {}, topoSources: {}, dossiers: {} };
  // Those of the wearer asked for, also when another opens while the first eye is read.
  const known = workspace.index.wearerFiles;
  for (const side of SIDES) {
    if (!sources[side]) continue;
    const source = await loadEyesToTakeOver(workspace, sources[side], known);
    // An ortho-K eye that takes the untreated cornea takes its refraction with it: what is measured since, through
    // the moulded cornea, is what is left of the myopia, and every lens worked out on the control would be for that.
    const eye = source ? eyeOf(eyesToCompute(source), side) : undefined;
    if (!source || eye?.unavailable) throw `Le dossier d'origine de l'${side} n'a pas pu être lu.`;
    if (!eye) continue;
    taken.eyes.push(eye);
    taken.lensSources[side] = source.lensOf(side);
    taken.topoSources[side] = source.topoOf(side);
    taken.dossiers[side] = source.dossierOf(side);
  }
  if (taken.eyes.length === 0) throw "Aucune lentille à reprendre dans ce dossier.";
  return { ...taken, sourceFileId: taken.topoSources.OD ?? taken.topoSources.OG };
}

/**
 * The fitter is asked when the family has no fitting date yet, or when an ortho-K lens is controlled, whose
 * remodelling is read on a control topography, and the workstation has an exam to offer. Null when they cancel.
 */
async function describeControl(
  workspace: Workspace,
  wearer: Wearer,
  { eyes, lensSources }: TakenOver,
  root: string,
  motif: string,
): Promise<VisitAnswer | null> {
  const sides = orthoKSides(eyes);
  const topos = sides.length > 0 ? await proposeControlTopos(workspace, wearer, sides, false) : undefined;
  const asksFitting = !workspace.state.fittingDates[root];
  if (!asksFitting && !topos?.available.size) return { motif, name: "", topos: [] };

  const sources = joinPresent(
    [...new Set(Object.values(lensSources))].map(workspace.index.fileLabel),
    " et ",
  );
  return askControl(workspace, {
    title: motif || "Contrôle / Optimisation",
    subtitle: joinPresent([wearerName(wearer), sources && `lentilles du ${sources}`]),
    initial: motif,
    confirmLabel: "Créer le contrôle",
    topos,
    fitting: asksFitting ? {} : undefined,
    identity: controlIdentity(workspace, root, dayOf(new Date())),
  });
}

function originText({ index }: Workspace, { OD, OG }: FileBySide): string {
  if (!OD || !OG || OD === OG) return "Fiche locale, enregistrée sur ce poste.";
  return `OD repris du ${index.fileLabel(OD) ?? "dossier"}, OG du ${index.fileLabel(OG) ?? "dossier"}.`;
}

async function create(workspace: Workspace, wearer: Wearer, sources: FileBySide, asked: FollowupKind) {
  const wanted = workspace.stillSame("wearer");
  const notify = workspace.notifierFor(wearer);
  const data = await takeOverEyes(workspace, sources);
  if (!wanted()) return;
  const sourceFileId = data.dossiers.OD ?? data.dossiers.OG ?? "";
  const root = workspace.index.dossierOfFile(sourceFileId);

  const kind = asked === "renewal" ? "renewal" : "control";
  const preset = asked === "renewal-control" ? RENEWAL_CONTROL_MOTIF : "";
  const visit: VisitAnswer | null =
    kind === "control"
      ? await describeControl(workspace, wearer, data, root, preset)
      : { motif: "", name: "", topos: [] };
  if (!visit) return;

  if (visit.fittedOn) await writeEntry(workspace, wearer.id, "fittingDates", root, visit.fittedOn, notify);
  const createdAt = instantOfDay(visit.day ?? "");
  const id = await createLocalFile(workspace, wearer.id, {
    kind,
    sourceFileId,
    createdAt,
    motif: visit.motif || null,
    data,
  });
  if (visit.name) await writeEntry(workspace, wearer.id, "fileNames", id, visit.name, notify);
  if (visit.topos.length > 0) await importControlTopos(workspace, id, visit.topos, notify);

  notify("success", CREATED[asked], originText(workspace, data.lensSources));
  if (kind === "control" && wanted()) workspace.set({ freshControl: id });
  await showSavedFile(workspace, wearer.id, id);
}

/** Creates a control or a renewal with each eye's lens taken from its source file. One at a time. */
export async function createLocalFollowup(workspace: Workspace, sources: FileBySide, kind: FollowupKind) {
  const { wearer } = workspace;
  if (!wearer) return;
  await oneCreationAtATime(workspace, () =>
    workspace.attempt("Suivi non créé", () => create(workspace, wearer, sources, kind)),
  );
}

/** A file by its label, or by what it is to the fitter when it has none. */
const fileNamed = (label: string | null | undefined, unnamed: string) => (label ? `le ${label}` : unnamed);

/** The question of a follow-up of `chosen` whose sides `elsewhere` wear a lens of another file. */
export function wornLensQuestion(
  elsewhere: readonly { side: Side; label: string | null | undefined }[],
  chosen: string | null | undefined,
) {
  const lenses = elsewhere.length > 1 ? "les lentilles portées" : "la lentille portée";
  const places = elsewhere.map(
    ({ side, label }) => `${side} : la lentille portée est dans ${fileNamed(label, "un autre dossier")}`,
  );
  const file = fileNamed(chosen, "ce dossier");
  return {
    title: `Reprendre ${lenses} ?`,
    message: `${places.join(" ; ")}, pas dans ${file}.`,
    confirmLabel: `Reprendre ${lenses}`,
    cancelLabel: `Garder ${file}`,
  };
}

/** When a worn lens is in another file, asks which of the two to take. */
export async function followupFromFile(workspace: Workspace, id: string, kind: FollowupKind): Promise<void> {
  const { index, around } = workspace;
  const worn = wornLensesOf(workspace);
  const wornFile = (side: Side) => worn[side]?.fileId ?? id;
  const elsewhere = SIDES.filter((side) => wornFile(side) !== id);
  const question = wornLensQuestion(
    elsewhere.map((side) => ({ side, label: index.fileLabel(wornFile(side)) })),
    index.fileLabel(id),
  );
  const takesWorn = elsewhere.length > 0 && (await around.ask(question));
  await createLocalFollowup(
    workspace,
    takesWorn ? { OD: wornFile("OD"), OG: wornFile("OG") } : { OD: id, OG: id },
    kind,
  );
}

/** An eye without a worn lens comes from the other eye's file. */
export function followupFromWorn(workspace: Workspace, kind: FollowupKind): Promise<void> {
  const [right, left] = SIDES.map((side) => wornLensesOf(workspace)[side]?.fileId ?? undefined);
  return createLocalFollowup(workspace, { OD: right ?? left, OG: left ?? right }, kind);
}

export const nextControl = (workspace: Workspace, id: string) =>
  createLocalFollowup(workspace, { OD: id, OG: id }, "control");
