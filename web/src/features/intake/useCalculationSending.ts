import { useRef, useState } from "react";
import type { ImportReply } from "@/core/commands/import";
import { get_local_file } from "@/core/commands/local-files";
import { errorText, succeeded } from "@/core/invoke";
import { useLatest } from "@/core/useLatest";
import type { CalculationFile } from "@/domain/intake";
import { type FitterPreferences, STAFF_ROLE } from "@/domain/lens";
import type { PerSide } from "@/domain/side";
import type { ExamPick } from "@/domain/topography";
import { type CalcResult, type FileView, isLocalId, type LocalDocument, topoFileFor } from "@/domain/visits";
import { detailAbout, type Wearer, wearerName } from "@/domain/wearers/wearer";
import { authorName, loadFitterPreferences, useAuth } from "@/features/account";
import { useImportState, useSources } from "@/features/import";
import { useWearerSession } from "@/features/session";
import { type ConfirmRequest, useAsk } from "@/ui/Confirm";
import { type Notify, useNotify } from "@/ui/Toasts";
import { handleImportResult, reportCreationFailure } from "./import-result";
import { intakeRules, intakeRulesReady } from "./rules-ready";

const WITH_RESERVATIONS = "Dossier créé, avec des réserves";
const NEW_TITLES = {
  ok: "Nouveau dossier créé",
  partial: WITH_RESERVATIONS,
  fail: "Nouveau calcul impossible",
};
const STORED_TITLES = { ok: "Calcul créé sur Orvane", partial: WITH_RESERVATIONS, fail: "Envoi impossible" };

function confirmation(wearer: Wearer, file: CalculationFile): ConfirmRequest {
  const leftOut = file.lines.length > 0 ? ` ${file.lines.join(". ")}.` : "";
  return {
    title: "Créer ce calcul sur Orvane ?",
    message: `Un nouveau dossier Orvane est créé pour ${wearerName(wearer)} avec la réfraction, la kératométrie et les lentilles de ce calcul (${intakeRules().sidesWithLens(file).join(" et ")}). Il sera visible sur le site.${leftOut}`,
    confirmLabel: "Créer sur Orvane",
    cancelLabel: "Annuler",
  };
}

/** The two ways for a calculation to become a platform file. Both report their own failures. */
export function useCalculationSending() {
  const notify = useNotify();
  const ask = useAsk();
  const { authStatus, isStaff } = useAuth();
  const { rescanAll } = useSources();
  const { recordResult } = useImportState();
  const session = useLatest(useWearerSession());
  const [sendingStoredCalc, setSending] = useState(false);
  // Covers the reading and the question too, which `sendingStoredCalc` does not.
  const storedUnderWay = useRef(false);

  /** The toasts of a sending for `wearer`, which may end once the fitter has opened another. */
  const notifyAbout =
    (wearer: Wearer): Notify =>
    (kind, title, message, options) =>
      notify(kind, title, detailAbout(wearer, session.current.selectedWearer?.wearer.id, message), options);

  const contextOf = ({ birthDate }: Wearer) => ({
    birthDate,
    role: isStaff ? STAFF_ROLE : authStatus.role,
    files: session.current.selectedWearer?.files ?? [],
  });

  function recordExams(exams: readonly ExamPick[], { topographies = [] }: ImportReply) {
    for (const [place, { group }] of exams.entries()) {
      const { success = false, error } = topographies[place] ?? {};
      recordResult([group], { success, message: success ? "Importé" : error || "échec" });
    }
    if (exams.length > 0) void rescanAll();
  }

  /** From the calculation window, which stays open unless a file was created. */
  async function sendCalcToOrvane(
    results: PerSide<CalcResult>,
    preferenceOverrides?: Partial<FitterPreferences>,
  ) {
    const calc = session.current.localCalc;
    if (!calc?.send) return;
    const notify = notifyAbout(calc.wearer);
    const { fileOfCalculation, sidesWithLens, sendFile } = intakeRules();
    const preferences = { ...(await loadFitterPreferences()), ...preferenceOverrides };
    const file = fileOfCalculation(results, calc, { ...contextOf(calc.wearer), preferences });
    if (file.exams.length === 0 && sidesWithLens(file).length === 0)
      return notify("error", "Rien à créer sur Orvane", file.lines.join("\n") || "Aucune lentille calculée.");
    try {
      const reply = await sendFile(calc.wearer.id, file, authorName(authStatus));
      if (!handleImportResult(notify, reply, NEW_TITLES)) return;
      recordExams(file.exams, reply);
      session.current.setLocalCalc(null);
      void session.current.openWearerDetails(calc.wearer, reply.fileId ?? undefined);
    } catch (error) {
      reportCreationFailure(notify, error, NEW_TITLES.fail);
    }
  }

  async function readStored(id: string, notify: Notify): Promise<LocalDocument | null> {
    try {
      await session.current.flushSaves();
      return (await succeeded(get_local_file(id), "Le calcul n'a pas pu être relu sur le poste.")).file.data;
    } catch (error) {
      notify("error", "Calcul illisible", errorText(error));
      return null;
    }
  }

  /** Null when the calculation cannot be sent, or the fitter thinks better of it. */
  async function prepareStored(
    wearer: Wearer,
    shown: FileView,
    notify: Notify,
  ): Promise<CalculationFile | null> {
    const document = await readStored(shown.fileId, notify);
    if (!document) return null;
    if (document.sentToOrvane) {
      notify("info", "Déjà envoyé", "Ce calcul a déjà son dossier sur Orvane.");
      return null;
    }
    const { fileOfStoredCalculation, sidesWithLens, storedCalculationProblem } = intakeRules();
    // Its file would lack that measure and keep the others, as if it had not been taken.
    const refused = storedCalculationProblem(document);
    if (refused) {
      notify("error", STORED_TITLES.fail, refused);
      return null;
    }
    const file = fileOfStoredCalculation(document, (side) => topoFileFor(shown, side), contextOf(wearer));
    // Left while it was read: the question would stand over another file, or another wearer.
    const { selectedWearer, selectedFile } = session.current;
    const stillShown = selectedWearer?.wearer.id === wearer.id && selectedFile?.fileId === shown.fileId;
    if (sidesWithLens(file).length > 0)
      return stillShown && (await ask(confirmation(wearer, file))) ? file : null;
    notify("error", "Rien à envoyer sur Orvane", file.lines.join("\n") || "Ce calcul n'a pas de lentille.");
    return null;
  }

  async function sendStored(wearer: Wearer, localId: string, file: CalculationFile, notify: Notify) {
    const reply = await intakeRules().sendFile(wearer.id, file, authorName(authStatus));
    if (reply.fileId) {
      const sentToOrvane = { fileId: reply.fileId, at: new Date().toISOString() };
      await session.current
        .rewriteLocalFile(localId, { sentToOrvane })
        .catch(() => reply.warnings?.push("Envoi non retenu sur le poste : ne renvoyez pas ce calcul"));
    }
    const done = handleImportResult(notify, reply, STORED_TITLES);
    // The fitter may have gone on to another wearer meanwhile.
    if (done && session.current.selectedWearer?.wearer.id === wearer.id)
      void session.current.openWearerDetails(wearer, reply.fileId ?? undefined);
  }

  /** The open local calculation, once only. */
  async function sendStoredCalcToOrvane() {
    const { selectedWearer, selectedFile } = session.current;
    if (!selectedWearer || !selectedFile || !isLocalId(selectedFile.fileId) || storedUnderWay.current) return;
    storedUnderWay.current = true;
    const notify = notifyAbout(selectedWearer.wearer);
    try {
      await intakeRulesReady();
      const file = await prepareStored(selectedWearer.wearer, selectedFile, notify);
      if (!file) return;
      setSending(true);
      await sendStored(selectedWearer.wearer, selectedFile.fileId, file, notify);
    } catch (error) {
      reportCreationFailure(notify, error, STORED_TITLES.fail);
    } finally {
      storedUnderWay.current = false;
      setSending(false);
    }
  }

  return { sendCalcToOrvane, sendStoredCalcToOrvane, sendingStoredCalc };
}
