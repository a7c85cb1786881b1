import { set_local_file_date, set_local_file_motif } from "@/core/commands/local-files";
import { succeeded, succeededAs } from "@/core/invoke";
import { readWearerCard, rewriteWearerCard } from "@/core/wearer-card";
import type { Day } from "@/domain/dates";
import { asObject, asText, sameAsBefore } from "@/domain/json";
import { takeChars } from "@/domain/text";
import {
  automaticControlName,
  dayOfText,
  familyOf,
  instantOfDay,
  LONGEST_FILE_NAME,
  visitDayProblem,
} from "@/domain/visits";
import { birthDayOf } from "@/domain/wearers/wearer";
import type { Notify } from "@/ui/Toasts";
import { loadLocalFiles } from "./local-files";
import type { VisitRequest } from "./state";
import { askControl } from "./visit-request";
import type { Workspace } from "./workspace";

/** The members of the wearer's card that hold a text for each file, and what a failed write is called. */
const FAILURE_TITLES = {
  fileNames: "Nom du dossier non enregistré",
  fittingDates: "Date de pose non enregistrée",
};

const textsOf = (member: unknown) =>
  Object.fromEntries(Object.entries(asObject(member)).map(([id, text]) => [id, asText(text)]));

/**
 * A first fitting date that its dialog refuses (a year typed short, a day to come, no day of the calendar, a day
 * before the wearer's birth), which an earlier version may have stored, is none: the fitter is asked for it
 * again, and it gives neither a wear duration nor a date sent with a share.
 */
const fittingDatesOf = (member: unknown, bornOn: Day | null) =>
  Object.fromEntries(
    Object.entries(textsOf(member)).filter(
      ([, day]) => day !== "" && !visitDayProblem(day, "de pose", bornOn),
    ),
  );

const READERS = { fileNames: textsOf, fittingDates: fittingDatesOf };

const bornOnOf = (workspace: Workspace) => birthDayOf(workspace.wearer?.birthDate);

export async function loadNames(workspace: Workspace, wearerId: string): Promise<void> {
  const card = await readWearerCard(wearerId).catch(() => null);
  if (!card || workspace.wearer?.id !== wearerId) return;
  const { fileNames, fittingDates } = workspace.state;
  // Those of a wearer opened again are shown meanwhile: unchanged, they draw nothing more.
  workspace.set({
    fileNames: sameAsBefore(fileNames, textsOf(card.fileNames)),
    fittingDates: sameAsBefore(fittingDates, fittingDatesOf(card.fittingDates, bornOnOf(workspace))),
  });
}

/**
 * An empty text removes the entry. Its failure is told as `notify` tells it, by default for the wearer open when
 * it is called.
 */
export const writeEntry = (
  workspace: Workspace,
  wearerId: string,
  member: keyof typeof FAILURE_TITLES,
  fileId: string,
  text: string,
  notify: Notify = workspace.notifierFor(),
) =>
  workspace.attempt(
    FAILURE_TITLES[member],
    async () => {
      const card = await rewriteWearerCard(wearerId, (stored) => {
        const { [fileId]: _replaced, ...others } = asObject(stored[member]);
        return { [member]: text ? { ...others, [fileId]: text } : others };
      });
      if (workspace.wearer?.id === wearerId)
        workspace.set({ [member]: READERS[member](card[member], bornOnOf(workspace)) });
    },
    notify,
  );

/** Blanks give the file its automatic label back. */
export async function renameFile(workspace: Workspace, id: string, typed: string): Promise<void> {
  const { wearer, state } = workspace;
  const name = takeChars(typed.trim(), LONGEST_FILE_NAME);
  workspace.set({ renamingFileId: null });
  if (wearer && name !== (state.fileNames[id] ?? ""))
    await writeEntry(workspace, wearer.id, "fileNames", id, name);
}

/** Asks when the lenses of this file's family were first worn. */
export async function editFittingDate(workspace: Workspace, id: string): Promise<void> {
  const { wearer, index, state } = workspace;
  const root = index.dossierOfFile(id);
  const answer = await askControl(workspace, {
    title: "Première pose des lentilles",
    subtitle: index.fileLabel(root),
    withMotif: false,
    confirmLabel: "Enregistrer",
    fitting: { initial: state.fittingDates[root], clearable: true },
  });
  if (wearer && answer) await writeEntry(workspace, wearer.id, "fittingDates", root, answer.fittedOn ?? "");
}

/** How the visit dialog titles and dates a control of this family: a new one, or the one of `controlId`. */
export function controlIdentity(
  { index, state }: Workspace,
  root: string,
  day: Day,
  controlId = "",
): VisitRequest["identity"] {
  return {
    autoName: (chosen) => automaticControlName(familyOf(index.families, root), chosen, controlId),
    name: state.fileNames[controlId] ?? "",
    day,
    fittedOn: state.fittingDates[root],
  };
}

/** Asks for a local control's title, date and motif. */
export async function editControl(workspace: Workspace, id: string): Promise<void> {
  const { wearer, index, state } = workspace;
  const control = state.localFiles.find((file) => file.id === id);
  if (!wearer || !control) return;
  const root = index.dossierOfFile(id);
  const day = dayOfText(control.createdAt);
  const answer = await askControl(workspace, {
    title: "Titre, date et motif du contrôle",
    subtitle: index.fileLabel(root),
    initial: control.motif ?? "",
    confirmLabel: "Enregistrer",
    identity: controlIdentity(workspace, root, day, id),
  });
  if (!answer) return;

  await workspace.attempt("Contrôle non modifié", async () => {
    const lost = "Contrôle introuvable";
    // The date, which the core may refuse, goes first: a motif refused after it puts the former date back, so that
    // the control is changed whole or not at all.
    const redated = !!answer.day && answer.day !== day;
    if (redated) await succeeded(set_local_file_date(id, instantOfDay(answer.day ?? "")), lost);
    if (answer.motif !== (control.motif ?? "")) {
      await succeededAs(set_local_file_motif(id, answer.motif || null), lost).catch(
        async (error: unknown) => {
          if (redated) await set_local_file_date(id, control.createdAt).catch(() => null);
          throw error;
        },
      );
    }
    if (workspace.wearer?.id === wearer.id) await renameFile(workspace, id, answer.name);
  });
  await loadLocalFiles(workspace, wearer.id);
}
