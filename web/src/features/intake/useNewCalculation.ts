import { useRef, useState } from "react";
import { errorText } from "@/core/invoke";
import { useLatest } from "@/core/useLatest";
import type { MeasuresDraft, NewCalcDraft } from "@/domain/calculation";
import type { SourceFile } from "@/domain/intake";
import { bySide, type PerSide } from "@/domain/side";
import { bearsNameOf, type ExamPick, type Patient, type TopographyPreview } from "@/domain/topography";
import { type EyeRecord, eyesToCompute, topoFileFor } from "@/domain/visits";
import { detailAbout, type Wearer } from "@/domain/wearers/wearer";
import { loadFitterPreferences, useOnSignOut } from "@/features/account";
import { namesakesOf, useImportState, useSources } from "@/features/import";
import { useWearerSession, type WearerSession } from "@/features/session";
import { useNotify } from "@/ui/Toasts";
import { intakeRules, intakeRulesReady } from "./rules-ready";

/** Reads the draft's exams and opens the calculation window on them. Rejects when one cannot be read. */
export type StartCalculation = (wearer: Wearer, draft: MeasuresDraft) => Promise<void>;

const wearerOf = ({ wearerId, lastName, firstName, birthDate }: NewCalcDraft): Wearer => ({
  id: wearerId,
  lastName,
  firstName,
  birthDate,
});

const isOpen = ({ selectedWearer }: WearerSession, wearer: Wearer) => selectedWearer?.wearer.id === wearer.id;

function openFileOf(session: WearerSession, wearer: Wearer): SourceFile | null {
  const file = isOpen(session, wearer) ? session.selectedFile : null;
  return (
    file && {
      fileId: file.fileId,
      eyes: file.eyes,
      topoSources: bySide((side) => topoFileFor(file, side)),
      label: session.fileLabel(file.fileId),
    }
  );
}

/**
 * The open file as its measures fill the forms. An ortho-K follow-up's keratometry was measured on the cornea
 * that the lens had moulded: the series' first file gives that of the untreated cornea.
 */
async function measuredFileOf(session: WearerSession, file: SourceFile | null): Promise<SourceFile | null> {
  const untreated = file && (await session.loadEyesToTakeOver(file.fileId));
  const corneaFrom = untreated?.corneaFrom;
  return (
    file && {
      ...file,
      eyes: untreated ? eyesToCompute(untreated) : file.eyes,
      ...(untreated && { topoSources: bySide(untreated.topoOf) }),
      ...(corneaFrom && { corneaLabel: session.fileLabel(corneaFrom.fileId) }),
    }
  );
}

/**
 * The exams that a wearer's calculation starts with. Exams that bear only the letters of the wearer's name are
 * not proposed when another wearer bears that name itself: "DHAY Zoé" is Zoé Dhay's rather than Zoé D'Haÿ's.
 */
async function proposedExams(patients: readonly Patient[], wearer: Wearer, available: ReadonlySet<string>) {
  const { examsForWearer, patientByLetters } = intakeRules();
  const picks = examsForWearer(patients, wearer, available);
  const patient = patientByLetters(patients, wearer, picks);
  if (!patient) return picks;
  // Unless the cache says who bears it, none.
  const bearers = await namesakesOf(patient).catch(() => null);
  return bearers?.every((other) => other.id === wearer.id || !bearsNameOf(patient, other)) ? picks : [];
}

/** The "Nouveau calcul" dialog, up to the opening of the calculation window or of the free entry. */
export function useNewCalculation() {
  const notify = useNotify();
  const { rescanAll } = useSources();
  const exams = useLatest(useImportState());
  const session = useLatest(useWearerSession());
  const [newCalcModal, setNewCalcModal] = useState<NewCalcDraft | null>(null);
  const [newCalcReading, setReading] = useState(false);
  // The page may open another file by itself while the dialog is open: the calculation starts from the file
  // whose measures filled the dialog, and the lenses worn in that file tell which family to calculate.
  const fitted = useRef<SourceFile | null>(null);
  // And the same file as its measures filled the dialog: the sides that keep them take them from it.
  const measured = useRef<SourceFile | null>(null);
  // Exams read after a sign-out open nothing of the former fitter's wearer for whoever is next.
  const signOuts = useRef(0);
  useOnSignOut(() => {
    signOuts.current += 1;
    setNewCalcModal(null);
  });

  function showWearer(wearer: Wearer) {
    if (!isOpen(session.current, wearer)) void session.current.openWearerDetails(wearer);
  }

  /**
   * `fittedEyes`: those whose lenses tell which family to calculate, by default the open file's; `source`, the
   * file whose measures filled the draft.
   */
  async function startOn(
    wearer: Wearer,
    draft: MeasuresDraft,
    fittedEyes?: readonly EyeRecord[],
    source: SourceFile | null = null,
  ) {
    const previews: PerSide<TopographyPreview> = {};
    const startedAt = signOuts.current;
    const [preferences] = await Promise.all([
      loadFitterPreferences(),
      ...draft.selectedTopos.map(async ({ group, eye }) => {
        previews[eye] = await exams.current.previews.full(group);
      }),
    ]);
    if (startedAt !== signOuts.current) return;
    const eyes = fittedEyes ?? openFileOf(session.current, wearer)?.eyes ?? [];
    showWearer(wearer);
    session.current.setLocalCalc({
      wearer,
      ...intakeRules().startFromExams(draft, previews, eyes, preferences, source),
    });
  }
  const startCalculation: StartCalculation = (wearer, draft) => startOn(wearer, draft);

  async function freshExams(wearer: Wearer): Promise<ExamPick[]> {
    const groups = await rescanAll();
    const patients = await exams.current.readPatients(groups, wearer);
    const available = groups.filter(
      ({ id, is_complete }) => is_complete && !exams.current.uploadResults.get(id)?.success,
    );
    return proposedExams(patients, wearer, new Set(available.map(({ id }) => id)));
  }

  return {
    newCalcModal,
    setNewCalcModal,
    newCalcReading,
    startCalculation,

    /** Without `picks`, proposes the wearer's exams: those known so far, then those of a new scan. */
    async openNewCalcModal(wearer = session.current.selectedWearer?.wearer, picks?: ExamPick[]) {
      if (!wearer) return;
      const shownAtAsk = session.current.selectedWearer?.wearer.id;
      const askedOn = openFileOf(session.current, wearer);
      fitted.current = askedOn;
      let source: SourceFile | null;
      let chosen: ExamPick[];
      try {
        [source, chosen] = await Promise.all([
          measuredFileOf(session.current, askedOn),
          // Asked for from the wearer's page, which may be drawn before the rules are there.
          intakeRulesReady().then(
            () => picks ?? proposedExams(exams.current.patients, wearer, exams.current.importable),
          ),
        ]);
      } catch (error) {
        // The file's cornea is not known yet: its measures would fill the dialog with the moulded one. The
        // fitter may be on another wearer's page by now.
        const shownId = session.current.selectedWearer?.wearer.id;
        notify("error", "Calcul illisible", detailAbout(wearer, shownId, errorText(error)));
        return;
      }
      // Asked on a file, or on a wearer without one, that the fitter has left while its measures were read:
      // the dialog would open over another file, or another wearer, with the measures of the one left.
      if (askedOn && openFileOf(session.current, wearer)?.fileId !== askedOn.fileId) return;
      if (session.current.selectedWearer?.wearer.id !== shownAtAsk) return;
      measured.current = source;
      const first = intakeRules().newCalcDraft(wearer, chosen, source);
      setNewCalcModal(first);
      if (picks) return;
      void freshExams(wearer).then((selectedTopos) =>
        setNewCalcModal((shown) => (shown === first ? { ...first, selectedTopos } : shown)),
      );
    },

    async continueNewCalc() {
      if (!newCalcModal || newCalcReading) return;
      const wearer = wearerOf(newCalcModal);
      if (newCalcModal.selectedTopos.length === 0 && newCalcModal.source && isOpen(session.current, wearer)) {
        setNewCalcModal(null);
        return session.current.openLocalCalc({
          fresh: true,
          sourceId: newCalcModal.source.fileId,
          refraction: intakeRules().typedMeasures(newCalcModal),
        });
      }
      setReading(true);
      try {
        const { source } = newCalcModal;
        const same = source && fitted.current?.fileId === source.fileId;
        await startOn(
          wearer,
          newCalcModal,
          same ? fitted.current?.eyes : [],
          same && measured.current?.fileId === source.fileId ? measured.current : null,
        );
        setNewCalcModal(null);
      } catch (error) {
        notify("error", "Topographie illisible", errorText(error));
      }
      setReading(false);
    },

    newCalcManual() {
      if (!newCalcModal) return;
      const wearer = wearerOf(newCalcModal);
      setNewCalcModal(null);
      showWearer(wearer);
      session.current.openManualLens(wearer, newCalcModal);
    },
  };
}
